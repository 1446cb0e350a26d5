/*
 * Covers the list of recently used files and the last folder kept with it. rememberFile updates
 * both in memory, saveFileHistory and loadFileHistory carry them through the profile beside the
 * keys of the settings, and usableFolder decides whether a folder can be used or a fallback must
 * take its place. System folders are turned away when a file is remembered, across a save and
 * load, and again by usableFolder.
 */
#include "profile/file_history.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/memory_profile_store.h"
#include "support/temp_folder.h"

namespace quillet {
namespace {

TEST(FileHistory, RemembersTheLatestTenOnceEachAndTheLastFolder) {
    FileHistory history;
    // Eleven files push out f1. Naming f5 again moves it to the front without a second entry, and
    // g.txt then pushes out f2, which leaves f3 as the oldest of the ten.
    for (int i = 1; i <= 11; ++i)
        rememberFile(history, "/docs/f" + std::to_string(i) + ".txt");
    rememberFile(history, "/docs/f5.txt");
    rememberFile(history, "/other/g.txt");
    rememberFile(history, "");  // nothing chosen: nothing changes
    const std::vector<std::string> expected = {
        "/other/g.txt", "/docs/f5.txt", "/docs/f11.txt", "/docs/f10.txt", "/docs/f9.txt",
        "/docs/f8.txt", "/docs/f7.txt", "/docs/f6.txt",  "/docs/f4.txt",  "/docs/f3.txt"};
    EXPECT_EQ(history.recentFiles, expected);
    EXPECT_EQ(history.lastFolder, "/other");
    rememberFile(history, "relative.txt");  // a bare name keeps the folder known before
    EXPECT_EQ(history.lastFolder, "/other");
}

TEST(FileHistory, SurvivesASaveBesideTheProfilesOwnKeys) {
    MemoryProfileStore store;
    ASSERT_TRUE(store.open("QUILLET.INI").ok());
    ASSERT_TRUE(store.writeText(kProfileApp, profile_key::topMargin, "1.00 cm"));
    ASSERT_TRUE(store.close().ok());

    const FileHistory cases[] = {
        {"/a", {"/a/1.txt", "/a/2.txt"}},
        {"/b", {"/b/3.txt"}},  // fewer files: the old ones go
        {"", {}},
    };
    // The cases share one store and their order matters: the second has one file where the first
    // had two, so a key left over from the first would come back as an extra recent file.
    for (const FileHistory& history : cases) {
        ASSERT_TRUE(saveFileHistory(history, store, "QUILLET.INI").ok());
        EXPECT_EQ(loadFileHistory(store, "QUILLET.INI"), history);
        ASSERT_TRUE(store.open("QUILLET.INI").ok());
        EXPECT_EQ(store.readText(kProfileApp, profile_key::topMargin, 20), "1.00 cm");
        store.close();
    }
    store.openResult = Status::failure("unreadable");
    EXPECT_EQ(loadFileHistory(store, "QUILLET.INI"), FileHistory{});
    EXPECT_FALSE(saveFileHistory({"/c", {"/c/x"}}, store, "QUILLET.INI").ok());
}

// A file dialog that lists /proc may read files that never end (/proc/kmsg), so no folder
// of the kernel's is kept, and none is opened on whatever the profile says.
TEST(FileHistory, KeepsNoSystemFolder) {
    FileHistory history;
    rememberFile(history, "/docs/a.txt");
    for (const char* file : {"/proc/version", "/proc/self/status", "/sys/kernel/notes",
                             "/dev/null", "/dev/../proc/cpuinfo"}) {
        rememberFile(history, file);
        EXPECT_EQ(history.lastFolder, "/docs") << file;
        EXPECT_EQ(history.recentFiles.front(), file) << "still a recent file";
    }
    rememberFile(history, "/devices/b.txt");  // only the folders themselves count
    EXPECT_EQ(history.lastFolder, "/devices");

    // Saved by an older build or edited by hand: not written back.
    MemoryProfileStore store;
    // Handing "/proc" straight to the save goes round the check in rememberFile. The folder comes
    // back empty, while the file stays in the list.
    ASSERT_TRUE(saveFileHistory({"/proc", {"/proc/version"}}, store, "QUILLET.INI").ok());
    EXPECT_EQ(loadFileHistory(store, "QUILLET.INI"), (FileHistory{"", {"/proc/version"}}));
}

TEST(FileHistory, UsableFolderFallsBackForGoneSystemAndNonFolders) {
    const testing::TempFolder temp;
    const std::string here = temp.path();
    const std::string file = here + "/plain.txt";
    std::ofstream(file) << "x";
    const std::string toProc = here + "/to-proc";
    // The link lies in an ordinary folder but leads into /proc, so a check of its spelling alone
    // would let it through.
    std::filesystem::create_directory_symlink("/proc/self", toProc);
    const std::string toHere = here + "/to-here";
    std::filesystem::create_directory_symlink(here, toHere);
    struct Case {
        std::string folder;
        bool kept;
    };
    const Case cases[] = {
        {here, true},          {toHere, true},       {"/proc", false},
        {"/proc/self", false}, {"/sys", false},      {"/dev/shm", false},
        {toProc, false},       {file, false},        {here + "/gone", false},
        {"", false},
    };
    for (const Case& c : cases) {
        // A kept folder comes back as it was spelled: for to-here that is the path of the link,
        // not of its target.
        EXPECT_EQ(usableFolder(c.folder, "/home/fallback"), c.kept ? c.folder : "/home/fallback")
            << c.folder;
    }
}

}  // namespace
}  // namespace quillet
