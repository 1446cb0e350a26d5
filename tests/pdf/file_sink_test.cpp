#include "pdf/file_sink.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "support/temp_folder.h"

namespace quillet {
namespace {

using testing::readWholeFile;
using testing::TempFolder;
using testing::writeWholeFile;

bool writeText(FileSink& sink, const std::string& text) {
    return sink.write(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

TEST(FileSinkTest, FinishPutsTheBytesInPlaceAndLeavesNoTemporaryFile) {
    TempFolder folder;
    const std::string target = folder.file("out.pdf");
    FileSink sink(target, false);
    ASSERT_TRUE(writeText(sink, "first "));
    ASSERT_TRUE(writeText(sink, "second"));
    EXPECT_FALSE(std::filesystem::exists(target)) << "visible before it is finished";
    const SpoolResult result = sink.finish();
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.outputPath, target);
    EXPECT_EQ(readWholeFile(target), "first second");
    EXPECT_EQ(folder.entryCount(), 1u);
}

TEST(FileSinkTest, CancelRemovesEverything) {
    TempFolder folder;
    {
        FileSink sink(folder.file("out.pdf"), true);
        ASSERT_TRUE(writeText(sink, "partial"));
        sink.cancel();
        EXPECT_FALSE(writeText(sink, "more"));
    }
    EXPECT_EQ(folder.entryCount(), 0u);
}

TEST(FileSinkTest, AbandonedSinkLeavesNothing) {
    TempFolder folder;
    {
        FileSink sink(folder.file("out.pdf"), true);
        writeText(sink, "partial");
    }
    EXPECT_EQ(folder.entryCount(), 0u);
}

TEST(FileSinkTest, ExistingTargetIsKeptWithoutOverwrite) {
    TempFolder folder;
    const std::string target = folder.file("out.pdf");
    writeWholeFile(target, "precious");
    FileSink sink(target, false);
    EXPECT_NE(sink.error().find("exists"), std::string::npos) << sink.error();
    EXPECT_FALSE(writeText(sink, "new"));
    const SpoolResult result = sink.finish();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(readWholeFile(target), "precious");
    EXPECT_EQ(folder.entryCount(), 1u);
}

TEST(FileSinkTest, TargetAppearingWhileWritingIsKeptWithoutOverwrite) {
    TempFolder folder;
    const std::string target = folder.file("out.pdf");
    FileSink sink(target, false);
    ASSERT_TRUE(writeText(sink, "new"));
    writeWholeFile(target, "precious");
    EXPECT_FALSE(sink.finish().ok);
    EXPECT_EQ(readWholeFile(target), "precious");
    EXPECT_EQ(folder.entryCount(), 1u);
}

TEST(FileSinkTest, OverwriteReplacesTheTarget) {
    TempFolder folder;
    const std::string target = folder.file("out.pdf");
    writeWholeFile(target, "old");
    FileSink sink(target, true);
    ASSERT_TRUE(writeText(sink, "new"));
    EXPECT_TRUE(sink.finish().ok);
    EXPECT_EQ(readWholeFile(target), "new");
}

TEST(FileSinkTest, UnusableFolderIsAnErrorNeverSuccess) {
    TempFolder folder;
    for (const std::string& target :
         {folder.file("missing/out.pdf"), folder.file("dir/"), std::string()}) {
        FileSink sink(target, true);
        EXPECT_FALSE(sink.error().empty()) << target;
        EXPECT_FALSE(writeText(sink, "x")) << target;
        const SpoolResult result = sink.finish();
        EXPECT_FALSE(result.ok) << target;
        EXPECT_FALSE(result.error.empty()) << target;
    }
}

// Whether a sink into folder/out.pdf fails for lack of permission. Root is never refused, so
// as root the attempt runs in a child that has become the unprivileged user nobody.
bool refusedWithoutPermission(const TempFolder& folder) {
    const auto attempt = [&] {
        FileSink sink(folder.file("out.pdf"), true);
        const SpoolResult result = sink.finish();
        return !result.ok && result.error.find("Permission denied") != std::string::npos;
    };
    if (::geteuid() != 0)
        return attempt();
    const pid_t child = ::fork();
    if (child == 0) {
        const bool dropped = ::setgid(65534) == 0 && ::setuid(65534) == 0 && ::geteuid() != 0;
        ::_exit(dropped && attempt() ? 0 : 1);
    }
    int status = 0;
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
    EXPECT_EQ(folder.entryCount(), 0u);
    fs::permissions(folder.path(), fs::perms::owner_all);
}

}  // namespace
}  // namespace quillet
