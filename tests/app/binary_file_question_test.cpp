// Print! and AutoSize on a file that looks binary ask first and go on only on Yes.
#include <QTest>
#include <filesystem>

#include "dialog_fixture.h"

namespace quillet {
namespace {

constexpr int kJobTimeoutMs = 60000;

using BinaryFileQuestion = DialogFixture;

// A NUL byte near the start is what sets this sample apart from the plain files of the second
// test, which are printed without a question.
std::string binaryBytes() {
    // The literal is split because a hex escape takes every hex digit that follows: joined, \x7f
    // would swallow the E of ELF.
    std::string bytes =
        "\x7f"
        "ELF header and then\n";
    // Built by count, since appending a literal of NUL bytes would stop at the first one and add
    // nothing.
    bytes += std::string(3, '\0');
    bytes += "more\n";
    return bytes;
}

TEST_F(BinaryFileQuestion, AsksBeforeAJobAndStartsItOnlyOnYes) {
    struct Case {
        int command;
        std::optional<bool> answer;  // nothing: the question is closed with its default
        bool starts;
    };
    const Case cases[] = {
        {id::kPrint, std::nullopt, false}, {id::kPrint, false, false},
        {id::kPrint, true, true},          {id::kAutoSize, std::nullopt, false},
        {id::kAutoSize, false, false},     {id::kAutoSize, true, true},
    };
    const std::string file = writeFile("program.bin", binaryBytes());
    chooseEverything(file);
    for (int margin : {133, 135, 137, 139})
        field(margin)->setText("1");
    field(id::kSizeField)->setText("10");
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.command << " answer "
                                          << (c.answer ? (*c.answer ? "Yes" : "No") : "default"));
        // A PDF left by the case that printed would otherwise satisfy, or wrongly fail, the
        // existence check of a later one.
        std::filesystem::remove(path("program.pdf"));
        services_.questions.clear();
        services_.messages.clear();
        if (c.answer)
            services_.answers.push_back(*c.answer);
        ASSERT_TRUE(press(c.command));
        // Must stop the case on failure, as the next line indexes the first question.
        ASSERT_EQ(services_.questions.size(), 1u);
        EXPECT_EQ(services_.questions[0].text,
                  "program.bin looks like a binary file, not text. Print it anyway?");
        // Read straight after press, before the waits below run the event loop again, so a started
        // job still shows as running and its button as disabled.
        EXPECT_EQ(button(c.command)->isEnabled(), !c.starts);
        EXPECT_EQ(dialog_->runningJobs(), c.starts ? 1u : 0u);
        QTRY_VERIFY_WITH_TIMEOUT(button(c.command)->isEnabled(), kJobTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(dialog_->runningJobs(), 0u, kJobTimeoutMs);
        EXPECT_TRUE(services_.messages.empty()) << services_.messages[0].text.toStdString();
        if (c.command == id::kPrint) {
            EXPECT_EQ(std::filesystem::exists(path("program.pdf")), c.starts);
        }
    }
}

TEST_F(BinaryFileQuestion, TextAndFilesWithANulOnlyAfter64KiBAreNotQuestioned) {
    std::string late(64 * 1024, 'a');
    // Breaks the text after 100 characters; the second line still runs for 65,435 more.
    late[100] = '\n';
    // The NUL lands at offset 65536, the first byte past 64 KiB.
    late += std::string(1, '\0') + "tail\n";
    // UTF-16 is text whose characters hold NUL bytes.
    const std::string files[] = {writeFile("plain.txt", "plain text\n\tand a tab\n"),
                                 writeFile("late.txt", late), writeFile("empty.txt", ""),
                                 writeFile("utf16.txt", std::string("\xFF\xFEG\0r\0\n\0", 8))};
    chooseEverything(files[0]);
    for (int margin : {133, 135, 137, 139})
        field(margin)->setText("1");
    // The empty file starts a job like the others. The UTF-16 sample needs its explicit length of
    // 8 bytes, a byte order mark and three characters, because its literal contains NUL bytes.
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        field(id::kFileField)->setText(QString::fromStdString(file));
        field(id::kSizeField)->setText("10");
        ASSERT_TRUE(press(id::kPrint));
        EXPECT_TRUE(services_.questions.empty());
        EXPECT_EQ(dialog_->runningJobs(), 1u);
        QTRY_VERIFY_WITH_TIMEOUT(button(id::kPrint)->isEnabled(), kJobTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(dialog_->runningJobs(), 0u, kJobTimeoutMs);
    }
}

}  // namespace
}  // namespace quillet
