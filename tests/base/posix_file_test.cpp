/*
 * Tests the thin layer over POSIX files: ownership of descriptors, reading and writing in full,
 * and telling kinds of files apart. Pipes serve as files whose ends can be closed at will, and a
 * temporary folder holds the named ones. Failures are compared with strerror of the expected code,
 * so the system's own reason must come through.
 */
#include "base/posix_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/temp_folder.h"

namespace quillet {
namespace {

// F_GETFD changes nothing and fails on a number that is not open, so it can ask about a descriptor
// whose owner is gone.
bool isOpen(int fd) {
    return ::fcntl(fd, F_GETFD) != -1;
}

TEST(FileDescriptor, ClosesWhatItOwnsOnceAndGivesUpWhatItReleases) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    {
        FileDescriptor reader(fds[0]);
        // Moving hands the descriptor over without closing it: the source becomes invalid, and the
        // pipe end stays open until the new owner leaves the block.
        FileDescriptor moved = std::move(reader);
        EXPECT_FALSE(reader.valid());
        EXPECT_TRUE(isOpen(fds[0]));
    }
    EXPECT_FALSE(isOpen(fds[0]));
    FileDescriptor writer(fds[1]);
    // After release the number belongs to the caller. Closing the emptied owner succeeds but must
    // leave the descriptor open, and a new owner then closes it for real.
    const int released = writer.release();
    EXPECT_EQ(released, fds[1]);
    EXPECT_TRUE(writer.close());  // nothing left to close
    EXPECT_TRUE(isOpen(released));
    FileDescriptor again(released);
    EXPECT_TRUE(again.close());
    EXPECT_FALSE(isOpen(released));
}

// A pipe hands its bytes over in pieces smaller than what is asked for.
TEST(PosixFile, ReadAllStopsAtTheLimitOrTheEnd) {
    std::signal(SIGPIPE, SIG_IGN);  // a read stopped by the limit leaves the writer alone
    // 204800 bytes are more than a Linux pipe holds by default, so the writer has to run on its
    // own thread while this one reads.
    const std::string sent(200 * 1024, 'q');
    for (const std::size_t limit :
         {std::size_t{0}, std::size_t{1}, std::size_t{70000}, sent.size(), sent.size() + 1}) {
        SCOPED_TRACE(limit);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        FileDescriptor reader(fds[0]);
        std::thread feed([&] {
            // The write end is owned inside the thread and closes when it finishes. With the limit
            // one above the size, readAll needs that end of file to return.
            FileDescriptor writer(fds[1]);
            writeAll(writer.get(), sent);
        });
        const Expected<std::string> got = readAll(reader.get(), limit);
        reader.close();  // lets the writer finish when the limit stopped the read early
        feed.join();
        ASSERT_TRUE(got.ok()) << got.error();
        EXPECT_EQ(got->size(), std::min(limit, sent.size()));
    }
}

TEST(PosixFile, ReadAndWriteFailuresGiveTheSystemsReason) {
    std::signal(SIGPIPE, SIG_IGN);
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    FileDescriptor reader(fds[0]);
    FileDescriptor writer(fds[1]);
    // The write end of a pipe cannot be read, which the system reports as EBADF.
    const Expected<std::string> wrongEnd = readAll(writer.get(), 10);
    EXPECT_FALSE(wrongEnd.ok());
    EXPECT_EQ(wrongEnd.error(), std::strerror(EBADF));
    // With no reader left, a write gives EPIPE. This works only because SIGPIPE is ignored above;
    // by default the signal would end the test program.
    reader.close();
    // Cleared so that the value checked below comes from this write.
    errno = 0;
    EXPECT_FALSE(writeAll(writer.get(), "nobody reads this"));
    EXPECT_EQ(errno, EPIPE);
    EXPECT_TRUE(writeAll(writer.get(), ""));  // nothing to write is never a failure
}

TEST(PosixFile, FileKindsFollowLinksAndJudgeTheOpenedFile) {
    testing::TempFolder folder;
    const std::string regular = folder.file("text.txt");
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // it is examined.
    std::ofstream(regular) << "x";
    std::filesystem::create_symlink(regular, folder.file("link"));
    const std::string fifo = folder.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        FileKind kind;
    };
    const Case cases[] = {
        {regular, FileKind::regular},
        {folder.file("link"), FileKind::regular},
        {folder.path().string(), FileKind::directory},
        {fifo, FileKind::stream},
        {"/dev/null", FileKind::stream},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const Expected<FileKind> byName = fileKindAt(c.path);
        ASSERT_TRUE(byName.ok()) << byName.error();
        EXPECT_EQ(*byName, c.kind);
        // Without O_NONBLOCK, opening the fifo for reading would wait for a writer that does not
        // exist.
        FileDescriptor opened(::open(c.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        ASSERT_TRUE(opened.valid());
        const Expected<FileKind> byDescriptor = fileKindOf(opened.get());
        ASSERT_TRUE(byDescriptor.ok()) << byDescriptor.error();
        EXPECT_EQ(*byDescriptor, c.kind);
    }
    const Expected<FileKind> missing = fileKindAt(folder.file("missing"));
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), std::strerror(ENOENT));
    // An error code of 0 must not read as "Success" in a failure message, so it gives the text for
    // a general I/O error.
    EXPECT_EQ(systemErrorText(0), std::strerror(EIO));
}

}  // namespace
}  // namespace quillet
