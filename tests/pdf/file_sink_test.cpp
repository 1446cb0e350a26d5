/*
 * These tests drive FileSink through whole runs against a fresh temporary folder: construct it,
 * write, then finish, cancel or just let it go out of scope, and afterwards look at what the
 * folder holds. For ordinary files the bytes must stay in a hidden ".quillet-" file until finish()
 * puts them at the target, so content, mode and entry count are checked together. Links must be
 * followed without being replaced, while FIFOs, sockets and character devices take the bytes
 * directly and need a reader that runs alongside the sink. An error met while opening is expected
 * from error() at once, and again from finish().
 */
#include "pdf/file_sink.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <functional>
#include <future>

#include "support/temp_folder.h"

namespace quillet {
namespace {

using testing::readWholeFile;
using testing::TempFolder;
using testing::writeWholeFile;

// Passes on the sink's own result, so a test can assert success or expect a refusal. The size
// comes from the string, so the text needs no terminating zero.
bool writeText(FileSink& sink, const std::string& text) {
    return sink.write(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

TEST(FileSinkTest, FinishPutsTheBytesInPlaceAndLeavesNoTemporaryFile) {
    TempFolder folder;
    const std::string target = folder.file("out.pdf");
    FileSink sink(target, false);
    ASSERT_TRUE(writeText(sink, "first "));
    ASSERT_TRUE(writeText(sink, "second"));
    // The check has to come between the last write and finish(), the one moment when all bytes are
    // written but the target must not show yet.
    EXPECT_FALSE(std::filesystem::exists(target)) << "visible before it is finished";
    const Expected<SpoolReceipt> result = sink.finish();
    EXPECT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(result->outputPath, target);
    EXPECT_EQ(readWholeFile(target), "first second");
    // One entry means the target alone: a temporary file left beside it would make the count two.
    EXPECT_EQ(folder.entryCount(), 1u);
}

TEST(FileSinkTest, CancelRemovesEverything) {
    TempFolder folder;
    {
        // The inner scope destroys the sink before the folder is counted, so whatever the
        // destructor does is part of the result.
        FileSink sink(folder.file("out.pdf"), true);
        ASSERT_TRUE(writeText(sink, "partial"));
        sink.cancel();
        // A cancelled sink refuses further bytes, otherwise it would have to open a second
        // temporary file or lose them silently.
        EXPECT_FALSE(writeText(sink, "more"));
    }
    EXPECT_EQ(folder.entryCount(), 0u);
}

TEST(FileSinkTest, AbandonedSinkLeavesNothing) {
    TempFolder folder;
    {
        FileSink sink(folder.file("out.pdf"), true);
        // Neither finish() nor cancel() follows, so only the destructor can remove the partial
        // file.
        writeText(sink, "partial");
    }
    EXPECT_EQ(folder.entryCount(), 0u);
}

// The refusal is known from the constructor on, before a byte is written, and it sticks: write()
// and finish() fail as well. The count of one shows that no temporary file was left beside the old
// file.
TEST(FileSinkTest, ExistingTargetIsKeptWithoutOverwrite) {
    TempFolder folder;
    const std::string target = folder.file("out.pdf");
    writeWholeFile(target, "precious");
    FileSink sink(target, false);
    EXPECT_NE(sink.error().find("exists"), std::string::npos) << sink.error();
    EXPECT_FALSE(writeText(sink, "new"));
    const Expected<SpoolReceipt> result = sink.finish();
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(readWholeFile(target), "precious");
    EXPECT_EQ(folder.entryCount(), 1u);
}

TEST(FileSinkTest, TargetAppearingWhileWritingIsKeptWithoutOverwrite) {
    TempFolder folder;
    const std::string target = folder.file("out.pdf");
    FileSink sink(target, false);
    ASSERT_TRUE(writeText(sink, "new"));
    // The name was free when the sink was constructed, so only a check made in finish() can notice
    // this file. A plain rename would replace it without a word.
    writeWholeFile(target, "precious");
    EXPECT_FALSE(sink.finish().ok());
    EXPECT_EQ(readWholeFile(target), "precious");
    EXPECT_EQ(folder.entryCount(), 1u);
}

TEST(FileSinkTest, NumberedNamesTakeTheNextFreeOneWhenTaken) {
    TempFolder folder;
    // Maps a number to a name, for example 2 to "b-2.pdf". The sink calls it to get its next
    // candidate when the name it holds is taken.
    const auto numbered = [&](int n) { return folder.file("b-" + std::to_string(n) + ".pdf"); };
    writeWholeFile(folder.file("b.pdf"), "first run");
    writeWholeFile(numbered(1), "second run");
    // Taken at once: the sink starts on the next free name.
    FileSink early(folder.file("b.pdf"), numbered, 10);
    // b.pdf and b-1.pdf exist by now, yet this is no error: the sink moves on to b-2.pdf, as its
    // receipt shows below.
    EXPECT_EQ(early.error(), "");
    // Free when started, taken before the rename: another run finished first.
    FileSink late(numbered(3), numbered, 10);
    ASSERT_TRUE(writeText(late, "late"));
    ASSERT_TRUE(writeText(early, "early"));
    // Written after both sinks were opened, so "late" loses a name it had already found free and
    // must choose again in finish().
    writeWholeFile(numbered(3), "third run");
    // Finished before "late", so that b-2.pdf is taken too when "late" looks for a new name. The
    // numbers 1 to 3 are then all in use and 4 is the only correct answer.
    const Expected<SpoolReceipt> earlyDone = early.finish();
    ASSERT_TRUE(earlyDone.ok()) << earlyDone.error();
    EXPECT_EQ(earlyDone->outputPath, numbered(2));
    const Expected<SpoolReceipt> lateDone = late.finish();
    ASSERT_TRUE(lateDone.ok()) << lateDone.error();
    EXPECT_EQ(lateDone->outputPath, numbered(4));
    EXPECT_EQ(readWholeFile(numbered(2)), "early");
    EXPECT_EQ(readWholeFile(numbered(3)), "third run");
    EXPECT_EQ(readWholeFile(numbered(4)), "late");
    EXPECT_EQ(readWholeFile(folder.file("b.pdf")), "first run");
    // b.pdf and b-1.pdf to b-4.pdf make five, with no temporary file among them.
    EXPECT_EQ(folder.entryCount(), 5u);
    // Every number taken: an error, and nothing left behind.
    FileSink full(folder.file("b.pdf"), numbered, 4);
    // The result is ignored on purpose: whether the write already fails is left open, and only
    // finish() is required to report that numbers 1 to 4 are used up.
    writeText(full, "x");
    EXPECT_FALSE(full.finish().ok());
    EXPECT_EQ(folder.entryCount(), 5u);
}

// Sets both the access and the modification time back by whole days, 2 days being 172800 seconds.
// A link would be aged itself, not the file it points to. A failed assertion here returns from
// this helper only, and the calling test goes on.
void makeOld(const std::string& path, int days) {
    const timespec times[2] = {{std::time(nullptr) - days * 24 * 60 * 60, 0},
                               {std::time(nullptr) - days * 24 * 60 * 60, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// A killed run's hidden partial file is removed by a later run into the same folder once it
// is a day old; anything else, and a partial file that may still be written, stays.
TEST(FileSinkTest, StalePartialFilesOfKilledRunsAreRemoved) {
    TempFolder folder;
    // The prefix is followed by eight characters in lower case or digits, the shape that the kept
    // names below miss in one way or another or share while being too young.
    const std::string stale = folder.file(".quillet-k1lled00");
    writeWholeFile(stale, "from a killed run");
    makeOld(stale, 2);
    const std::vector<std::string> kept = {
        folder.file(".quillet-fresh000"),  // another run may be writing it now
        folder.file(".quillet-NOTOURS0"),  // not a name we make
        folder.file(".quillet-short"),     // nor this
        folder.file("quillet-abcdefgh"),   // nor this
        folder.file("notes.txt"),          // the user's
    };
    for (const std::string& path : kept) {
        writeWholeFile(path, "keep");
        // The first file keeps its present time, so its age alone must save it. The others are
        // made 30 days old, so that only their names can save them.
        if (path != kept.front())
            makeOld(path, 30);
    }
    // Name and age both fit here; being a directory is the only thing that sets it apart from a
    // stale partial file.
    const std::string oldFolder = folder.file(".quillet-adirname");
    std::filesystem::create_directory(oldFolder);
    makeOld(oldFolder, 30);
    std::string othersStale;
    // Giving a file away needs root, so for other users the name stays empty and the check at the
    // end is skipped.
    if (::geteuid() == 0) {
        // Root removes none of another user's partial files.
        othersStale = folder.file(".quillet-others00");
        writeWholeFile(othersStale, "theirs");
        ASSERT_EQ(::chown(othersStale.c_str(), 65534, 65534), 0);
        makeOld(othersStale, 2);
    }
    // Everything above must be in place before this line, because the clean-up belongs to the run
    // of this sink. The test looks at the folder only after finish(), so it does not fix at which
    // step the removal happens.
    FileSink sink(folder.file("out.pdf"), false);
    ASSERT_TRUE(writeText(sink, "new"));
    ASSERT_TRUE(sink.finish().ok());
    EXPECT_FALSE(std::filesystem::exists(stale));
    for (const std::string& path : kept)
        EXPECT_EQ(readWholeFile(path), "keep") << path;
    EXPECT_TRUE(std::filesystem::is_directory(oldFolder));
    if (!othersStale.empty()) {
        EXPECT_TRUE(std::filesystem::exists(othersStale));
    }
    EXPECT_EQ(readWholeFile(folder.file("out.pdf")), "new");
}

// The counterpart of the tests that keep an existing file: with the flag set, the same situation
// must end in success and the new content.
TEST(FileSinkTest, OverwriteReplacesTheTarget) {
    TempFolder folder;
    const std::string target = folder.file("out.pdf");
    writeWholeFile(target, "old");
    FileSink sink(target, true);
    ASSERT_TRUE(writeText(sink, "new"));
    EXPECT_TRUE(sink.finish().ok());
    EXPECT_EQ(readWholeFile(target), "new");
}

mode_t modeOf(const std::string& path) {
    struct stat info {};
    // The mask keeps the permission, set-id and sticky bits and drops the file type. A failed stat
    // gives mode_t(-1), which no masked mode can equal, so a missing file never passes for a
    // match.
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : mode_t(-1);
}

// Returns the first entry whose name begins with the prefix, or an empty string if there is none.
// With several such files the choice would depend on directory order, so it suits a folder in
// which one sink is at work.
std::string partialFileIn(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind(".quillet-", 0) == 0)
            return entry.path().string();
    return {};
}

// A replaced file keeps its mode, and the partial file has it before the rename; a new
// file gets what the umask allows.
TEST(FileSinkTest, ReplacedFileKeepsItsModeNewFileFollowsTheUmask) {
    struct Case {
        bool existing;
        mode_t mode;  // of the existing file
        mode_t umask;
        mode_t expected;
    };
    // A new file starts from 0666 less the umask: 022 leaves 0644 and 077 leaves 0600. The
    // existing files are chosen so that applying the umask would show: 0640 under 077 would become
    // 0600, and 0664 under 022 would become 0644.
    const Case cases[] = {
        {true, 0600, 022, 0600}, {true, 0640, 077, 0640}, {true, 0664, 022, 0664},
        {false, 0, 022, 0644},   {false, 0, 077, 0600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "existing " << c.existing << " mode " << std::oct
                                          << c.mode << " umask " << c.umask);
        TempFolder folder;
        const std::string target = folder.file("mine.pdf");
        if (c.existing) {
            writeWholeFile(target, "secret");
            ASSERT_EQ(::chmod(target.c_str(), c.mode), 0);
        }
        // The umask belongs to the whole process, so the former value is kept and put back after
        // the sink is gone. It is changed only after the existing file was made and given its
        // mode.
        const mode_t before = ::umask(c.umask);
        {
            FileSink sink(target, true);
            ASSERT_TRUE(writeText(sink, "new"));
            // Must be looked up while the sink is still open, since finish() takes the hidden name
            // away. Checking the mode here shows that the content is not more widely readable even
            // for the time before the rename.
            const std::string partial = partialFileIn(folder.path());
            ASSERT_FALSE(partial.empty());
            EXPECT_EQ(modeOf(partial), c.expected) << "the partial file";
            ASSERT_TRUE(sink.finish().ok());
        }
        ::umask(before);
        EXPECT_EQ(readWholeFile(target), "new");
        EXPECT_EQ(modeOf(target), c.expected);
    }
}

// A new file made by root belongs to root, so replacing by rename would change the owner unless
// the sink passes user and group on. The mode is checked too, because 0600 is of use to its owner
// only if that owner is kept.
TEST(FileSinkTest, RootReplacingAFileKeepsItsOwner) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    TempFolder folder;
    const std::string target = folder.file("theirs.pdf");
    writeWholeFile(target, "old");
    ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
    FileSink sink(target, true);
    ASSERT_TRUE(writeText(sink, "new"));
    ASSERT_TRUE(sink.finish().ok());
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST(FileSinkTest, UnusableFolderIsAnErrorNeverSuccess) {
    TempFolder folder;
    // Three ways of having no usable place: a parent folder that does not exist, a path that ends
    // in a slash, and an empty path. Overwriting is allowed in each, so the refusal cannot come
    // from an existing file.
    for (const std::string& target :
         {folder.file("missing/out.pdf"), folder.file("dir/"), std::string()}) {
        FileSink sink(target, true);
        EXPECT_FALSE(sink.error().empty()) << target;
        EXPECT_FALSE(writeText(sink, "x")) << target;
        const Expected<SpoolReceipt> result = sink.finish();
        EXPECT_FALSE(result.ok()) << target;
        EXPECT_FALSE(result.error().empty()) << target;
    }
}

// Whether a sink into folder/out.pdf fails for lack of permission. Root is never refused, so
// as root the attempt runs in a child that has become the unprivileged user nobody.
bool refusedWithoutPermission(const TempFolder& folder) {
    // Nothing is written, so the error must come from opening and be carried through to finish().
    // Looking for its text keeps some other failure from counting as a refusal.
    const auto attempt = [&] {
        FileSink sink(folder.file("out.pdf"), true);
        const Expected<SpoolReceipt> result = sink.finish();
        return !result.ok() && result.error().find("Permission denied") != std::string::npos;
    };
    if (::geteuid() != 0)
        return attempt();
    const pid_t child = ::fork();
    if (child == 0) {
        // The group goes first, because a process that has given up root may no longer change it.
        // The child leaves by _exit, so it runs neither the destructors nor the exit handlers it
        // shares with the test process, and the folder stays for the parent.
        const bool dropped = ::setgid(65534) == 0 && ::setuid(65534) == 0 && ::geteuid() != 0;
        ::_exit(dropped && attempt() ? 0 : 1);
    }
    int status = 0;
    // True only if the fork worked, this child was the one waited for, it ended normally and its
    // status was 0. A crash or a failed change of user therefore counts as "not refused" and fails
    // the test.
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

TEST(FileSinkTest, ReadOnlyFolderIsAnError) {
    TempFolder folder;
    namespace fs = std::filesystem;
    // Readable and searchable by everyone, writable by nobody.
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                       fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
    EXPECT_TRUE(refusedWithoutPermission(folder));
    // The folder can still be listed, as only the write permission was taken away.
    EXPECT_EQ(folder.entryCount(), 0u);
    fs::permissions(folder.path(), fs::perms::owner_all);
}

// Reads a FIFO or an accepted socket connection until the writer closes it.
std::string readAllFrom(int fd) {
    std::string bytes;
    char buffer[4096];
    ssize_t got;
    // read() gives 0 once the last writer has closed and -1 on an error, and both end the loop.
    // The descriptor is closed here, so a caller hands it over and must not use it again.
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, static_cast<std::size_t>(got));
    ::close(fd);
    return bytes;
}

// Asks about the name itself. The plain status() would follow the link and describe what it points
// to.
bool isSymlink(const std::string& path) {
    return std::filesystem::is_symlink(std::filesystem::symlink_status(path));
}

// Each target names something that is not a plain file; what the test checks after the
// document is finished: the thing named is still what it was, and the bytes got where the
// name points.
struct LinkCase {
    const char* what;
    const char* link;      // the name given to the sink
    const char* pointsTo;  // the link's text (relative or made absolute below)
    bool absolute;
    const char* realTarget;  // where the bytes must land
};

TEST(FileSinkTest, SymbolicLinksAreFollowedAndStayLinks) {
    const LinkCase cases[] = {
        {"relative link to an existing file", "link.pdf", "real.pdf", false, "real.pdf"},
        {"absolute link to an existing file", "link.pdf", "real.pdf", true, "real.pdf"},
        {"link into a subfolder", "link.pdf", "sub/real.pdf", false, "sub/real.pdf"},
        {"dangling link creates its file", "link.pdf", "new.pdf", false, "new.pdf"},
        {"chain of two links", "link.pdf", "middle.pdf", false, "real.pdf"},
    };
    for (const LinkCase& c : cases) {
        TempFolder folder;
        std::filesystem::create_directory(folder.file("sub"));
        writeWholeFile(folder.file("real.pdf"), "old");
        writeWholeFile(folder.file("sub/real.pdf"), "old");
        // Present in every case, though only the chain goes through it: link.pdf leads to
        // middle.pdf and that to real.pdf. There the bytes must land two steps on, and both links
        // must survive.
        std::filesystem::create_symlink("real.pdf", folder.file("middle.pdf"));
        const std::string pointsTo = c.absolute ? folder.file(c.pointsTo) : c.pointsTo;
        std::filesystem::create_symlink(pointsTo, folder.file(c.link));

        FileSink sink(folder.file(c.link), true);
        ASSERT_TRUE(writeText(sink, "new")) << c.what << ": " << sink.error();
        const Expected<SpoolReceipt> result = sink.finish();
        EXPECT_TRUE(result.ok()) << c.what << ": " << result.error();
        EXPECT_TRUE(isSymlink(folder.file(c.link))) << c.what;
        // The link's text must be the same as before, so a relative link may not come back as an
        // absolute one.
        EXPECT_EQ(std::filesystem::read_symlink(folder.file(c.link)).string(), pointsTo) << c.what;
        EXPECT_EQ(readWholeFile(folder.file(c.realTarget)), "new") << c.what;
        EXPECT_TRUE(isSymlink(folder.file("middle.pdf"))) << c.what;
    }
}

// exists() follows links and would call the name of a dangling link free. Without permission to
// overwrite, the link itself must count as taken, and new.pdf must not be created through it.
TEST(FileSinkTest, LinkIsFollowedEvenWithoutOverwriteOnlyWhenNothingIsThere) {
    TempFolder folder;
    std::filesystem::create_symlink("new.pdf", folder.file("dangling.pdf"));
    FileSink sink(folder.file("dangling.pdf"), false);
    EXPECT_FALSE(sink.error().empty()) << "a link already holds the name";
    EXPECT_FALSE(std::filesystem::exists(folder.file("new.pdf")));
}

TEST(FileSinkTest, LinkLoopIsRefused) {
    TempFolder folder;
    std::filesystem::create_symlink("b.pdf", folder.file("a.pdf"));
    std::filesystem::create_symlink("a.pdf", folder.file("b.pdf"));
    // a.pdf leads to b.pdf and b.pdf back to a.pdf, so following the links would never end. The
    // sink has to give up with the system's text for ELOOP and leave the links alone.
    FileSink sink(folder.file("a.pdf"), true);
    EXPECT_NE(sink.error().find(std::strerror(ELOOP)), std::string::npos) << sink.error();
    EXPECT_FALSE(sink.finish().ok());
    EXPECT_TRUE(isSymlink(folder.file("a.pdf")));
}

// A target is written to where it is, and the node itself is never replaced.
struct ThroughCase {
    const char* what;
    // Makes the node under folder and returns the name to give the sink and a function
    // that reads what arrived (started before the sink opens, as a FIFO reader must be).
    std::function<std::string(TempFolder&, std::future<std::string>&)> make;
    // The type of the name given to the sink, taken without following links, so the link to a FIFO
    // expects a link here.
    std::filesystem::file_type typeAfter;
};

std::future<std::string> readerOf(int fd) {
    // The async policy forces a thread of its own. A deferred reader would start only at get(),
    // and a writer that filled the pipe before that would wait forever.
    return std::async(std::launch::async, [fd] { return readAllFrom(fd); });
}

TEST(FileSinkTest, PipesSocketsAndDevicesAreWrittenStraightThrough) {
    const ThroughCase cases[] = {
        {"FIFO",
         [](TempFolder& folder, std::future<std::string>& arrived) {
             const std::string path = folder.file("fifo.pdf");
             EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
             // Opening a FIFO for reading waits until someone opens it for writing, so the open
             // call too must run in the other thread. On this thread it would block before the
             // sink exists.
             arrived = std::async(std::launch::async,
                                  [path] { return readAllFrom(::open(path.c_str(), O_RDONLY)); });
             return path;
         },
         std::filesystem::file_type::fifo},
        {"link to a FIFO",
         [](TempFolder& folder, std::future<std::string>& arrived) {
             const std::string path = folder.file("fifo");
             EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
             std::filesystem::create_symlink("fifo", folder.file("out.pdf"));
             arrived = std::async(std::launch::async,
                                  [path] { return readAllFrom(::open(path.c_str(), O_RDONLY)); });
             return folder.file("out.pdf");
         },
         std::filesystem::file_type::symlink},
        {"socket",
         [](TempFolder& folder, std::future<std::string>& arrived) {
             const std::string path = folder.file("socket.pdf");
             const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             // The address was zeroed and the last byte is never copied to, so the path stays
             // terminated. A path longer than the field would be cut short.
             std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
             EXPECT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
             // Bound and listening before the reader thread starts, so the sink can connect even
             // if accept() has not been reached yet.
             EXPECT_EQ(::listen(listener, 1), 0);
             // Takes one connection and then closes the listener, so the whole document has to
             // arrive over a single connection.
             arrived = std::async(std::launch::async, [listener] {
                 const int connection = ::accept(listener, nullptr, nullptr);
                 ::close(listener);
                 return readAllFrom(connection);
             });
             return path;
         },
         std::filesystem::file_type::socket},
    };
    for (const ThroughCase& c : cases) {
        TempFolder folder;
        std::future<std::string> arrived;
        const std::string target = c.make(folder, arrived);
        {
            // The scope ends the sink before get() below. The reader returns only when the writing
            // end is closed, so a sink still holding it open would make the test hang.
            FileSink sink(target, true);
            ASSERT_TRUE(writeText(sink, "%PDF-through")) << c.what << ": " << sink.error();
            const Expected<SpoolReceipt> result = sink.finish();
            EXPECT_TRUE(result.ok()) << c.what << ": " << result.error();
        }
        EXPECT_EQ(arrived.get(), "%PDF-through") << c.what;
        EXPECT_EQ(std::filesystem::symlink_status(target).type(), c.typeAfter) << c.what;
        // The link case has two entries, the FIFO and the link to it; the others have just the
        // node.
        const std::size_t entries = c.typeAfter == std::filesystem::file_type::symlink ? 2 : 1;
        EXPECT_EQ(folder.entryCount(), entries) << c.what << ": a temporary file was left";
    }
}

TEST(FileSinkTest, InheritedDescriptorIsWrittenThrough) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    std::future<std::string> arrived = readerOf(ends[0]);
    for (const std::string prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        // Both passes name the same open pipe end. If the first sink closed that descriptor, the
        // second could not open it, so the test also shows that the caller's descriptor is left
        // open.
        FileSink sink(prefix + std::to_string(ends[1]), true);
        ASSERT_TRUE(writeText(sink, prefix)) << sink.error();
        EXPECT_TRUE(sink.finish().ok()) << prefix;
    }
    ::close(ends[1]);
    // The reader sees the end only after the test has closed its own writing end, which is why
    // get() comes last. Both documents arrive in one stream, in the order they were written.
    EXPECT_EQ(arrived.get(), "/dev/fd//proc/self/fd/");
}

// Private copies of device nodes, so a fault replaces the copy and never the system's.
TEST(FileSinkTest, DeviceNodesAreWrittenToOrRefusedButNeverReplaced) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "making device nodes needs root";
    TempFolder folder;
    const std::string nullCopy = folder.file("null");
    const std::string diskCopy = folder.file("disk");
    ASSERT_EQ(::mknod(nullCopy.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    // A loop device number no one set up: a fault would find nothing to write onto.
    ASSERT_EQ(::mknod(diskCopy.c_str(), S_IFBLK | 0600, makedev(7, 250)), 0);
    std::filesystem::create_symlink("null", folder.file("link-to-null.pdf"));
    // Reached once by its own name and once through the link. The bytes vanish in the device, so
    // success is all that can be checked here; the node types are compared further down.
    for (const std::string& target : {nullCopy, folder.file("link-to-null.pdf")}) {
        FileSink sink(target, true);
        ASSERT_TRUE(writeText(sink, "%PDF")) << target << ": " << sink.error();
        EXPECT_TRUE(sink.finish().ok()) << target;
    }
    // Refused as soon as it is constructed, although overwriting is allowed.
    FileSink disk(diskCopy, true);
    EXPECT_NE(disk.error().find("block device"), std::string::npos) << disk.error();
    EXPECT_FALSE(disk.finish().ok());
    EXPECT_EQ(std::filesystem::status(nullCopy).type(), std::filesystem::file_type::character);
    EXPECT_EQ(std::filesystem::status(diskCopy).type(), std::filesystem::file_type::block);
    EXPECT_TRUE(isSymlink(folder.file("link-to-null.pdf")));
    // The two nodes and the link: no temporary file was left, not even by the refused sink.
    EXPECT_EQ(folder.entryCount(), 3u);
}

TEST(FileSinkTest, LongestLegalNamesWork) {
    TempFolder folder;
    // The four characters of ".pdf" are part of the length. At 255, the longest name common Linux
    // file systems take, a temporary name made by adding even one character to the target's would
    // fail.
    for (std::size_t length : {200u, 246u, 250u, 255u}) {
        const std::string target = folder.file(std::string(length - 4, 'n') + ".pdf");
        FileSink sink(target, true);
        ASSERT_TRUE(writeText(sink, "long")) << length << ": " << sink.error();
        const Expected<SpoolReceipt> result = sink.finish();
        EXPECT_TRUE(result.ok()) << length << ": " << result.error();
        EXPECT_EQ(readWholeFile(target), "long") << length;
    }
}

}  // namespace
}  // namespace quillet
