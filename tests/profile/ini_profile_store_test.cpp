/*
 * Checks the profile store against real files in a temporary folder. A store is opened on a path,
 * read and changed in memory, and writes the file back on close, so most tests write with one
 * store and read with a second. Lines that cannot be parsed become problems and do not stop the
 * open; a later save then keeps the damaged file under the name with ".bad" added. The remaining
 * tests cover failed saves, file permissions, line ends and links planted under the copy's name.
 */
#include "profile/ini_profile_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "profile/profile_file_io.h"
#include "support/temp_folder.h"

namespace quillet {
namespace {

using testing::readWholeFile;
using testing::TempFolder;
using testing::writeWholeFile;
using namespace std::string_literals;

constexpr std::string_view kApp = "Quillet/2";

// Includes zero, both line-end characters, the quote and the backslash, which are the bytes a
// line-based text format has to escape.
std::string allBytes() {
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    return bytes;
}

// The view borrows the string's memory, so the string must outlive each use of it.
std::span<const uint8_t> asData(const std::string& bytes) {
    return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
}

// Returns the keys in stored order, which the order test relies on.
std::vector<std::string> keysOf(const IniProfileStore& store, std::string_view app) {
    std::vector<std::string> keys;
    for (const ProfileSection& section : store.contents().sections()) {
        if (section.app != app)
            continue;
        for (const ProfileEntry& entry : section.entries)
            keys.push_back(entry.key);
    }
    return keys;
}

class IniProfileStoreTest : public ::testing::Test {
protected:
    // Writes one text value and saves it.
    void saveText(std::string_view key, std::string_view text) {
        // Opens, writes and closes in one go, so the change is on disk on return. A failed ASSERT
        // here leaves only this helper; the calling test goes on.
        IniProfileStore store;
        ASSERT_TRUE(store.open(path).ok());
        ASSERT_TRUE(store.writeText(kApp, key, text));
        ASSERT_TRUE(store.close().ok());
    }

    TempFolder folder;
    // Must stay below folder: members are initialised in the order of declaration, and this one
    // uses it.
    std::string path = folder.file("QUILLET.INI");
};

TEST_F(IniProfileStoreTest, EveryByteSurvivesWithExactSizes) {
    const std::string bytes = allBytes();
    {
        // The inner scope ends this store, so all the reads further down come from the file and
        // not from its memory.
        IniProfileStore store;
        ASSERT_TRUE(store.open(path).ok());
        EXPECT_TRUE(store.writeText(kApp, "text", bytes));
        EXPECT_TRUE(store.writeData(kApp, "data", asData(bytes)));
        EXPECT_TRUE(store.writeText(kApp, "empty text", ""));
        EXPECT_TRUE(store.writeData(kApp, "empty data", {}));
        EXPECT_TRUE(store.writeText(kApp, "quoted", "say \"hi\" \\ bye"));
        ASSERT_TRUE(store.close().ok());
    }
    const std::string file = readWholeFile(path);
    EXPECT_NE(file.find("[Quillet/2]\n"), std::string::npos);
    EXPECT_NE(file.find("quoted = text \"say \\\"hi\\\" \\\\ bye\"\n"), std::string::npos);
    EXPECT_EQ(file.find('\0'), std::string::npos) << "the file stays plain text";

    IniProfileStore store;
    ASSERT_TRUE(store.open(path).ok());
    EXPECT_TRUE(store.problems().empty());
    // The 256 bytes plus the terminating zero make 257. The same bytes stored as data have no
    // terminator and count 256.
    EXPECT_EQ(store.querySize(kApp, "text"), 257u) << "a text counts its terminating zero";
    EXPECT_EQ(store.querySize(kApp, "data"), 256u);
    EXPECT_EQ(store.querySize(kApp, "empty text"), 1u);
    EXPECT_EQ(store.querySize(kApp, "empty data"), 0u);
    EXPECT_EQ(store.readText(kApp, "text", 257), bytes);
    // The size given to readText includes the terminating zero, so 5 yields four characters. For
    // readData, 3 yields three bytes.
    EXPECT_EQ(store.readText(kApp, "text", 5), bytes.substr(0, 4));
    EXPECT_EQ(store.readData(kApp, "data", 256), std::vector<uint8_t>(bytes.begin(), bytes.end()));
    EXPECT_EQ(store.readData(kApp, "data", 3)->size(), 3u);
    EXPECT_EQ(store.readText(kApp, "quoted", 100), "say \"hi\" \\ bye");
    EXPECT_FALSE(store.readText(kApp, "data", 300)) << "data is not a text";
    EXPECT_FALSE(store.readData(kApp, "text", 300)) << "a text is not data";
    EXPECT_FALSE(store.querySize(kApp, "missing"));
    EXPECT_FALSE(store.querySize("Other", "text"));
}

TEST_F(IniProfileStoreTest, KeysKeepTheOrderOfTheirFirstWrite) {
    {
        IniProfileStore store;
        ASSERT_TRUE(store.open(path).ok());
        store.writeText(kApp, "b", "1");
        // Writes to another section in between must not disturb the order here. The first writes
        // give b, a, c; removing and rewriting a leaves b, c, a.
        store.writeText("Other", "z", "9");
        store.writeText(kApp, "a", "2");
        store.writeText(kApp, "c", "3");
        store.writeText(kApp, "b", "4");  // rewritten: keeps its place
        store.removeKey(kApp, "a");
        store.writeText(kApp, "a", "5");  // removed, then new: goes last
        // An equals sign in a key or brackets in a section name would be misread in the file, so
        // such writes are refused.
        EXPECT_FALSE(store.writeText(kApp, "bad=name", "x"));
        EXPECT_FALSE(store.writeText("[bad]", "k", "x"));
        ASSERT_TRUE(store.close().ok());
    }
    IniProfileStore store;
    ASSERT_TRUE(store.open(path).ok());
    EXPECT_EQ(keysOf(store, kApp), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(store.readText(kApp, "b", 10), "4");
    EXPECT_EQ(store.readText("Other", "z", 10), "9");
}

TEST_F(IniProfileStoreTest, UnusableLinesCountAsMissingAndTheRestIsKept) {
    const char* badLines[] = {
        "bad = data 0g",
        "bad = data 123",
        "bad = text \"unterminated",
        "bad = text \"unknown \\q escape\"",
        "bad = text \"short \\x4\"",
        "bad = text \"ends in a backslash\\\"",
        "bad = text \"raw \x01 control\"",
        "bad = text \"a\" trailing",
        "bad = number 5",
        "bad",
        "[not closed\nbad = text \"x\"",
        "[]\nbad = text \"x\"",
        "[ spaced]\nbad = text \"x\"",
    };
    for (const char* bad : badLines) {
        SCOPED_TRACE(bad);
        writeWholeFile(path, "[Quillet/2]\ngood = text \"ok\"\n" + std::string(bad) +
                                 "\n[Quillet/2]\nafter = data 01\n");
        IniProfileStore store;
        ASSERT_TRUE(store.open(path).ok());
        EXPECT_FALSE(store.querySize(kApp, "bad"));
        EXPECT_EQ(store.readText(kApp, "good", 10), "ok");
        EXPECT_EQ(store.readData(kApp, "after", 10), std::vector<uint8_t>{1});
        ASSERT_FALSE(store.problems().empty());
        EXPECT_NE(store.problems().front().find("line 3"), std::string::npos);
    }
}

TEST_F(IniProfileStoreTest, AcceptsHandEditedVariants) {
    // Covers a byte order mark, CR LF ends, both comment signs, blanks around the header, no
    // blanks around the equals sign, mixed-case hex digits, and "data" with nothing behind it,
    // which is an empty value and not an error.
    writeWholeFile(path,
                   "\xEF\xBB\xBF; comment\r\n# comment\r\n\r\n  [Quillet/2]  \r\n"
                   "  k1=text\"x\"\r\nk2 = data   \r\nk3 = data 0A0b\r\nk1 = text \"y\"\r\n");
    IniProfileStore store;
    ASSERT_TRUE(store.open(path).ok());
    EXPECT_EQ(store.readText(kApp, "k1", 10), "y") << "a later line replaces an earlier one";
    EXPECT_EQ(store.querySize(kApp, "k2"), 0u);
    EXPECT_EQ(store.readData(kApp, "k3", 10), (std::vector<uint8_t>{0x0A, 0x0B}));
}

TEST_F(IniProfileStoreTest, BinaryGarbageOpensAsAProfileWithoutValues) {
    std::string garbage = allBytes() + allBytes();
    // The s suffix keeps the embedded zeros, where a plain literal would end at the first. The
    // zero behind the header spoils it, so the key belongs to no section and is dropped too.
    garbage += "\n[Quillet/2]\0\nkey = text \"v\0\"\n"s;
    writeWholeFile(path, garbage);
    IniProfileStore store;
    ASSERT_TRUE(store.open(path).ok());
    EXPECT_FALSE(store.problems().empty());
    EXPECT_TRUE(store.contents().sections().empty());
}

TEST_F(IniProfileStoreTest, WhatIsNotARegularFileFailsToOpenAtOnce) {
    // A directory stands under the profile's name first. It is removed again below so that the
    // pipe can take the same name.
    std::filesystem::create_directory(path);
    IniProfileStore store;
    Status status = store.open(path);
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.error().find("QUILLET.INI"), std::string::npos);
    std::filesystem::remove(path);

    // Opening a pipe for reading normally waits until someone opens it for writing, so a plain
    // open would hang the test here.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    status = store.open(path);  // a pipe without a writer must not block
    EXPECT_FALSE(status.ok());
    EXPECT_FALSE(store.writeText(kApp, "k", "v")) << "a store that failed to open takes no writes";
}

TEST_F(IniProfileStoreTest, ASaveKeepsThePermissionsOfTheFileItReplaces) {
    // The first save creates the file, the chmod narrows it, and the second save must carry the
    // narrowed mode over.
    saveText("key", "one");
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    saveText("key", "two");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file type bits, leaving only the permissions to compare.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(IniProfileStoreTest, ReadingWithoutChangesNeverWrites) {
    IniProfileStore store;
    ASSERT_TRUE(store.open(path).ok());
    // Asking for a missing key must not count as a change, or the close would create a file.
    EXPECT_FALSE(store.querySize(kApp, "currentQueue"));
    ASSERT_TRUE(store.close().ok());
    EXPECT_FALSE(std::filesystem::exists(path)) << "a load does not create the file";
}

TEST_F(IniProfileStoreTest, SavingOverAnUnreadableFileKeepsItAsBad) {
    // "zz" is not hex, so one line is unreadable while the other is fine. The copy must match the
    // damaged file byte for byte; the new file keeps "other" and drops the bad line, so it reopens
    // without problems.
    const std::string damaged = "[Quillet/2]\nkey = data zz\nother = text \"kept\"\n";
    writeWholeFile(path, damaged);
    saveText("new", "value");
    EXPECT_EQ(readWholeFile(path + ".bad"), damaged);
    IniProfileStore store;
    ASSERT_TRUE(store.open(path).ok());
    EXPECT_TRUE(store.problems().empty());
    EXPECT_EQ(store.readText(kApp, "other", 10), "kept");
    EXPECT_EQ(store.readText(kApp, "new", 10), "value");
}

TEST_F(IniProfileStoreTest, OversizedFileIsNotReadAndIsKeptOnSave) {
    // One byte over the limit. The open still succeeds, but with no values and a single problem.
    writeWholeFile(path, std::string(kMaxProfileFileBytes + 1, 'x'));
    IniProfileStore store;
    ASSERT_TRUE(store.open(path).ok());
    EXPECT_TRUE(store.contents().sections().empty());
    ASSERT_EQ(store.problems().size(), 1u);
    EXPECT_NE(store.problems().front().find("larger than"), std::string::npos);
    store.writeText(kApp, "k", "v");
    ASSERT_TRUE(store.close().ok());
    // The full size shows that the copy holds the whole original, although the store never read
    // its contents.
    EXPECT_EQ(std::filesystem::file_size(path + ".bad"), kMaxProfileFileBytes + 1);
    EXPECT_LT(std::filesystem::file_size(path), 1000u);
}

// Runs a save while a limit on file size makes every write past a few bytes fail, as a
// full disk would.
Status closeOnFullDisk(IniProfileStore& store) {
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    // Crossing the limit raises SIGXFSZ, which ends the process by default. When it is ignored,
    // the write fails with an error that the store can report.
    const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit tight = previous;
    // Lowers only the soft limit; the hard limit stays, so the process may raise the soft one
    // again afterwards.
    tight.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &tight);
    Status status = store.close();
    // The limit applies to the whole process, so it is restored at once, and before the signal
    // handler, so that no later write can meet the limit with the default action in place.
    setrlimit(RLIMIT_FSIZE, &previous);
    signal(SIGXFSZ, previousHandler);
    return status;
}

TEST_F(IniProfileStoreTest, AFailedSaveIsReportedAndKeepsTheOldFile) {
    saveText("key", "old value");
    const std::string before = readWholeFile(path);
    {
        SCOPED_TRACE("disk full");
        IniProfileStore store;
        ASSERT_TRUE(store.open(path).ok());
        // 500 characters are well past the 64 bytes allowed, so the save cannot complete.
        store.writeText(kApp, "key", std::string(500, 'n'));
        const Status status = closeOnFullDisk(store);
        EXPECT_FALSE(status.ok());
        EXPECT_NE(status.error().find("cannot write"), std::string::npos) << status.error();
        EXPECT_EQ(readWholeFile(path), before);
        EXPECT_EQ(folder.entryCount(), 1u) << "the temporary file is removed";
    }
    {
        SCOPED_TRACE("temporary file cannot be created");
        // Blocks the temporary file's name with a directory. The entry inside it matters: an empty
        // directory could be cleared away by a simple remove, a filled one cannot.
        std::filesystem::create_directory(temporaryPathFor(path));
        std::filesystem::create_directory(temporaryPathFor(path) + "/in the way");
        IniProfileStore store;
        ASSERT_TRUE(store.open(path).ok());
        store.writeText(kApp, "key", "new value");
        const Status status = store.close();
        EXPECT_FALSE(status.ok());
        EXPECT_NE(status.error().find("cannot create"), std::string::npos) << status.error();
        EXPECT_EQ(readWholeFile(path), before);
    }
}

TEST_F(IniProfileStoreTest, ASaveIntoAMissingFolderIsReported) {
    IniProfileStore store;
    // Opening succeeds because a missing file is simply an empty profile; the missing folder only
    // shows when close tries to write.
    ASSERT_TRUE(store.open(folder.file("no such folder/QUILLET.INI")).ok());
    store.writeText(kApp, "key", "value");
    EXPECT_FALSE(store.close().ok());
}

TEST_F(IniProfileStoreTest, LineEndsMayBeLfCrLfOrALoneCr) {
    for (const std::string& end : {"\n"s, "\r\n"s, "\r"s}) {
        SCOPED_TRACE(::testing::PrintToString(end));
        // The doubled line end makes a blank line in each style, which must not be reported as a
        // problem.
        writeWholeFile(
            path, "[Quillet/2]" + end + "one = text \"1\"" + end + end + "two = text \"2\"" + end);
        IniProfileStore store;
        ASSERT_TRUE(store.open(path).ok());
        EXPECT_TRUE(store.problems().empty()) << ::testing::PrintToString(store.problems());
        EXPECT_EQ(store.readText(kApp, "one", 10), "1");
        EXPECT_EQ(store.readText(kApp, "two", 10), "2");
    }
}

TEST_F(IniProfileStoreTest, ProblemsDoNotRepeatThePath) {
    writeWholeFile(path, "[Quillet/2]\nnonsense\n");
    IniProfileStore store;
    ASSERT_TRUE(store.open(path).ok());
    ASSERT_EQ(store.problems().size(), 1u);
    // Searching backwards from position 0 can only match at the start, so this tests that the
    // message begins with the line number.
    EXPECT_EQ(store.problems().front().rfind("line 2: ", 0), 0u) << store.problems().front();
}

// Whatever stands under the copy's name, the copy takes the name and nothing it pointed to
// is written.
TEST_F(IniProfileStoreTest, DamagedCopyNeverFollowsALinkUnderItsName) {
    const std::string damaged = "[Quillet/2]\nnonsense\n";
    const std::string elsewhere = folder.file("elsewhere");
    const std::string danglingTarget = folder.file("never-created");
    using Plant = std::function<void(const std::string& badPath)>;
    // Each entry plants something different under the ".bad" name before a save that has to make a
    // copy there.
    const std::pair<const char*, Plant> plants[] = {
        {"nothing", [](const std::string&) {}},
        {"an older copy", [](const std::string& bad) { writeWholeFile(bad, "older"); }},
        {"a link to another file",
         [&](const std::string& bad) {
             writeWholeFile(elsewhere, "someone else's");
             std::filesystem::create_symlink(elsewhere, bad);
         }},
        {"a dangling link",
         [&](const std::string& bad) { std::filesystem::create_symlink(danglingTarget, bad); }},
    };
    for (const auto& [what, plant] : plants) {
        SCOPED_TRACE(what);
        const std::string bad = path + ".bad";
        // Removes a link itself and not its target, so each round starts with the name free.
        std::filesystem::remove(bad);
        writeWholeFile(path, damaged);
        plant(bad);
        saveText("new", "value");
        EXPECT_FALSE(std::filesystem::is_symlink(bad));
        EXPECT_EQ(readWholeFile(bad), damaged);
        EXPECT_FALSE(std::filesystem::exists(danglingTarget));
        // The other file exists only from the third round on; once planted, its text must survive
        // the remaining rounds as well.
        if (std::filesystem::exists(elsewhere)) {
            EXPECT_EQ(readWholeFile(elsewhere), "someone else's");
        }
    }
    EXPECT_EQ(folder.entryCount(), 3u) << "profile, copy and the other file; no temporary";
}

TEST_F(IniProfileStoreTest, PrivateProfileKeepsAPrivateCopy) {
    writeWholeFile(path, "[Quillet/2]\nnonsense\n");
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    saveText("new", "value");
    struct stat info {};
    // The damaged file was readable by its owner alone, so its copy must not be opened to others.
    ASSERT_EQ(::stat((path + ".bad").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

}  // namespace
}  // namespace quillet
