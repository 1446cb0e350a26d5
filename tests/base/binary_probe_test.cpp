/*
 * Checks how a file is judged to be text or binary: one NUL byte within the first
 * kBinaryProbeBytes makes it binary, and nothing else does. Most cases go through a file in a
 * temporary folder and probeFileForBinary. The last test hands a pipe to probeForBinary, where the
 * bytes do not all arrive at once.
 */
#include "base/binary_probe.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "support/temp_folder.h"

namespace quillet {
namespace {

using testing::TempFolder;

// Text of the given size with one NUL at the given offset. An offset at or past the end leaves it
// without a NUL.
std::string withNulAt(std::size_t size, std::size_t at) {
    std::string bytes(size, 'x');
    if (at < size)
        bytes[at] = '\0';
    return bytes;
}

TEST(BinaryProbe, ANulInTheFirst64KiBMakesAFileBinary) {
    struct Case {
        const char* name;
        std::string bytes;
        bool binary;
    };
    const std::size_t k = kBinaryProbeBytes;
    // The edge is exact: a NUL at offset k - 1 is still seen, one at offset k is not. The short
    // text with a NUL states its length, 8, because a plain literal would end at the NUL.
    const Case cases[] = {
        {"empty", "", false},
        {"text", "int main() {}\n\ttabs \x0c form feed \x1b escape\n", false},
        {"UTF-8 and code page 850", "gr\xc3\xbc\xc3\x9f \x81\x84\n", false},
        {"NUL first", withNulAt(100, 0), true},
        {"NUL in a short file", std::string("abc\0def\n", 8), true},
        {"NUL on the last probed byte", withNulAt(k + 10, k - 1), true},
        {"NUL just after the probe", withNulAt(k + 10, k), false},
        {"NUL far after the probe", withNulAt(3 * k, 2 * k), false},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.file("f");
        testing::writeWholeFile(path, c.bytes);
        const Expected<FileContent> content = probeFileForBinary(path);
        ASSERT_TRUE(content.ok()) << content.error();
        EXPECT_EQ(*content == FileContent::binary, c.binary);
    }
}

TEST(BinaryProbe, ReportsAFileThatCannotBeRead) {
    TempFolder folder;
    const Expected<FileContent> missing = probeFileForBinary(folder.file("missing"));
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), std::strerror(ENOENT));
    // On Linux a folder can be opened for reading and only the read fails, hence a different
    // reason than for a missing file.
    const Expected<FileContent> folderItself = probeFileForBinary(folder.path().string());
    EXPECT_FALSE(folderItself.ok());
    EXPECT_EQ(folderItself.error(), std::strerror(EISDIR));
}

// A pipe delivers its bytes in pieces: the probe keeps reading until 64 KiB or the end.
TEST(BinaryProbe, ReadsOnUntilTheProbeIsFullWhenBytesArriveInPieces) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // The NUL comes last, after 20 pieces of 1000 bytes, so a probe content with the first piece
    // would call this text. Since 20001 bytes do not fill the probe, the writer must close its
    // end, or the reader would wait for more.
    std::thread writer([out = ends[1]] {
        const std::string piece(1000, 'y');
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(::write(out, piece.data(), piece.size()), 1000);
        EXPECT_EQ(::write(out, "\0", 1), 1);
        ::close(out);
    });
    const Expected<FileContent> content = probeForBinary(ends[0]);
    // Joined before any check that can leave the test, because destroying a running std::thread
    // ends the program.
    writer.join();
    ::close(ends[0]);
    ASSERT_TRUE(content.ok()) << content.error();
    EXPECT_EQ(*content, FileContent::binary);
}

}  // namespace
}  // namespace quillet
