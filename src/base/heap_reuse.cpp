#include "base/heap_reuse.h"

#include <malloc.h>

namespace quillet {
namespace {

// Above a page's worth of buffers: the heap is trimmed only after a far larger release.
constexpr int kTrimThresholdBytes = 64 * 1024 * 1024;
// Blocks up to this size come from the heap, whose freed space is reused, rather than from
// a mapping of their own that is unmapped again when freed.
constexpr int kMapThresholdBytes = 32 * 1024 * 1024;

}  // namespace

void keepFreedMemoryForReuse() {
    mallopt(M_TRIM_THRESHOLD, kTrimThresholdBytes);
    mallopt(M_MMAP_THRESHOLD, kMapThresholdBytes);
}

}  // namespace quillet
