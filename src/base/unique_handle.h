// One owner for every handle a C library hands out: UniqueHandle<T, release> frees a
// non-null handle exactly once, with the library's own release function. Every owner type
// is named after what it holds, with the suffix Ptr (IppPtr, FtFacePtr, StdioFilePtr).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace quillet {

// Calls release on a handle that is not null.
template <auto release>
struct ReleaseWith {
    template <typename T>
    void operator()(T* handle) const noexcept {
        if (handle != nullptr)
            release(handle);
    }
};

template <typename T, auto release>
using UniqueHandle = std::unique_ptr<T, ReleaseWith<release>>;

// The close error of a stream that was only read, or is being given up, has nothing to
// report; a stream that was written checks its own close.
inline void closeStdioFile(std::FILE* file) {
    std::fclose(file);
}
using StdioFilePtr = UniqueHandle<std::FILE, closeStdioFile>;

// Text a C library allocated with malloc and leaves to the caller to free.
inline void freeMallocBlock(void* block) {
    std::free(block);
}
using MallocTextPtr = UniqueHandle<char, freeMallocBlock>;

}  // namespace quillet
