// Keeps memory freed between pages for the next page instead of handing it back to the
// system: a print job frees and reallocates the same few megabytes on every page, and
// shrinking and growing the heap each time costs more than the job's own work (and a TLB
// flush on every processor the process ran on).
#pragma once

namespace quillet {

// Once, at program start, before any thread is made. Process-wide.
void keepFreedMemoryForReuse();

}  // namespace quillet
