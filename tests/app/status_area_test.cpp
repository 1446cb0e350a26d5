// The status area below the template's controls: every message is shown whole.
#include <QLabel>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "app/listing_options_dialog.h"
#include "dialog_fixture.h"
#include "support/command_output.h"

namespace quillet {
namespace {

// An upper limit, not a delay: the QTRY macros poll and go on as soon as their condition holds.
constexpr int kJobTimeoutMs = 60000;
using testing::pdfPageCount;

using StatusArea = DialogFixture;

// The window must be shown and exposed before anything is measured, since the checks compare real
// heights and widths before and after the message.
TEST_F(StatusArea, ALongMessageWrapsAndTheWindowGrowsForIt) {
    dialog_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog_.get()));
    auto* label = dialog_->findChild<QLabel*>(QStringLiteral("jobStatus"));
    ASSERT_NE(label, nullptr);
    // Both sizes are taken while the status is still empty. The height must grow from here and
    // come back to it, and the width must not change at all.
    const int emptyHeight = dialog_->height();
    const int width = dialog_->width();

    // A path with no spaces in it, far wider than the window, and lines cut at the edge.
    const std::string deep = path(std::string(120, 'd') + "/" + std::string(90, 'e'));
    // The listing's folder has to exist before the stream below can create the file, and the PDF
    // is expected in the same folder.
    std::filesystem::create_directories(deep);
    const std::string file = deep + "/listing-with-a-long-name.txt";
    std::ofstream(file) << std::string(200, 'x') << "\n" << std::string(200, 'y') << "\n";
    chooseEverything(file);
    // A fixed size keeps the outcome known: two lines of 200 characters are too wide for the page
    // at 10 points, which gives the "2 lines were cut" part of the message.
    field(id::kSizeField)->setText("10");
    ASSERT_TRUE(press(id::kPrint));
    // The print button being enabled again is taken as the end of the job. Status text, PDF and
    // messages are read after this wait, as they may not be there earlier.
    QTRY_VERIFY_WITH_TIMEOUT(button(id::kPrint)->isEnabled(), kJobTimeoutMs);
    // The text after << is evaluated when the assertion fails and not otherwise, so messages[0] is
    // never read from an empty list.
    ASSERT_TRUE(services_.messages.empty()) << services_.messages[0].text.toStdString();

    const QString said = dialog_->statusText();
    const std::string pdf = deep + "/listing-with-a-long-name.pdf";
    EXPECT_EQ(said.toStdString(), "Saved 1 page to " + pdf +
                                      ". 2 lines were cut at the right edge (wrap lines is off)");
    EXPECT_EQ(label->toolTip(), said);
    // Wrapped onto lines that all fit inside the window, which kept its width.
    EXPECT_EQ(dialog_->width(), width);
    EXPECT_GT(dialog_->height(), emptyHeight);
    // heightForWidth gives the height the wrapped text needs at the label's present width; a
    // smaller label would cut off its last lines.
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    // The path alone has more than 210 characters, so a label lower than three text lines would
    // mean that it was not wrapped.
    EXPECT_GE(label->height(), 3 * label->fontMetrics().height());
    EXPECT_LE(label->geometry().bottom(), dialog_->height());
    EXPECT_LE(label->geometry().right(), width);

    // A short message gives the room back.
    services_.files.push_back(QString::fromStdString(writeFile("short.txt", "a\n")));
    // The file was queued in services_ just before, because the click asks the services for a name
    // and takes the queued one as the user's choice.
    click(id::kFileChoose);
    ASSERT_TRUE(press(id::kPrint));
    QTRY_VERIFY_WITH_TIMEOUT(button(id::kPrint)->isEnabled(), kJobTimeoutMs);
    // Compared with a retry, since the window may shrink a little after the new text is set.
    QTRY_COMPARE(dialog_->height(), emptyHeight);
}

// Pages 2-3 of a three-page file: the status counts the two pages written, and the range
// stays in sight, after a restart too, until it is cleared.
TEST_F(StatusArea, APageRangeIsInSightAndThePagesWrittenAreCounted) {
    std::string text;
    // Every page ends in a form feed, the last one too. That closing feed starts no fourth page:
    // the status below says "of 3 pages".
    for (int page = 1; page <= 3; ++page)
        text += "page " + std::to_string(page) + "\f";
    const std::string file = writeFile("ff.txt", text);
    chooseEverything(file);
    field(id::kSizeField)->setText("10");
    // The options are put straight into the shared state, without the options dialog, and have to
    // be there before Print is pressed.
    state_->listing.formFeedBreaks = true;
    state_->listing.pages = "2-3";
    ASSERT_TRUE(press(id::kPrint));
    QTRY_VERIFY_WITH_TIMEOUT(button(id::kPrint)->isEnabled(), kJobTimeoutMs);
    ASSERT_TRUE(services_.messages.empty()) << services_.messages[0].text.toStdString();
    const std::string pdf = path("ff.pdf");
    EXPECT_EQ(pdfPageCount(pdf), 2);
    const std::string range = "More options: pages 2-3, form feeds start pages";
    // Four spaces part the result of the job from the reminder of the options in force. The
    // tooltip of the options button carries the reminder alone.
    EXPECT_EQ(dialog_->statusText().toStdString(), "Saved 2 of 3 pages to " + pdf + "    " + range);
    EXPECT_EQ(dialog_->moreOptionsButton()->toolTip().toStdString(), range);

    // Two pages a sheet: the sheets are counted too (pages 1-2 and 3 on two sheets).
    button(id::kTwoSided)->click();
    ASSERT_TRUE(press(id::kPrint));
    QTRY_VERIFY_WITH_TIMEOUT(button(id::kPrint)->isEnabled(), kJobTimeoutMs);
    // The first PDF still holds the name ff.pdf, so the second job writes ff-1.pdf and does not
    // replace it.
    const std::string second = path("ff-1.pdf");
    // With two pages a sheet the range works on whole sheets: page 2 shares its sheet with page 1,
    // page 3 is on the next. Pages 2-3 therefore give 3 pages on 2 sheets, while a page of the PDF
    // is now a sheet.
    EXPECT_EQ(pdfPageCount(second), 2);
    EXPECT_EQ(dialog_->statusText().toStdString(),
              "Saved 3 pages on 2 sheets to " + second + "    " + range);

    // The range is for this run; the form feeds are kept with the profile and said again.
    ASSERT_TRUE(closeAndWait());
    // The new dialog is built from what the closed one left behind, so the old window must be gone
    // first. The page range is no longer in the reminder, the form feed setting is.
    open();
    EXPECT_EQ(dialog_->statusText().toStdString(), "More options: form feeds start pages");
    // Resetting the state does not by itself touch the text on screen. Opening the options dialog
    // and leaving it makes the main dialog work out its reminder again, and with default options
    // that is empty.
    state_->listing = ListingOptions{};
    dialog_->moreOptionsButton()->click();
    auto* more = dialog_->findChild<ListingOptionsDialog*>();
    ASSERT_NE(more, nullptr);
    // Even leaving by cancel has to refresh the status, which is why the test rejects and does not
    // accept.
    more->reject();
    QTRY_COMPARE(dialog_->statusText(), QString());
}

// A title that prints nothing, or not as written, prints as parsed and the status says why.
TEST_F(StatusArea, FieldTextsThatDoNotPrintAsWrittenAreSaid) {
    const std::string file = writeFile("memo.txt", "one line\n");
    chooseEverything(file);
    field(id::kSizeField)->setText("10");
    struct Case {
        const char* title;
        const char* bottom;  // nullptr: the bottom field stays off
        std::string said;
    };
    // The three cases are a text outside any block, faults in both fields at once, and a title
    // with nothing to remark. With two faults the title's remark comes first and the bottom's
    // follows in the same text.
    const Case cases[] = {
        {"My listing of %f", nullptr,
         "Title: \"My listing of %f\" is outside any block and does not print (a block is "
         "l{...}, c{...} or r{...})"},
        {"l{abc", "r{x} c{y}",
         "Title: \"l{abc\" has no closing \"}\": the block runs to the next comma or the end. "
         "Bottom: \"c{y}\" after a block does not print (blocks are separated by commas)"},
        {"c{%f}", nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        field(id::kTitleField)->setText(c.title);
        // A click toggles the bottom field, and its state carries over from the case before. It is
        // clicked only when the state differs from the wanted one: on for the second case, off
        // again for the third.
        if (button(id::kEnableBottom)->isChecked() != (c.bottom != nullptr))
            click(id::kEnableBottom);
        field(id::kBottomField)->setText(c.bottom != nullptr ? c.bottom : "");
        ASSERT_TRUE(press(id::kPrint));
        QTRY_VERIFY_WITH_TIMEOUT(button(id::kPrint)->isEnabled(), kJobTimeoutMs);
        ASSERT_TRUE(services_.messages.empty()) << services_.messages[0].text.toStdString();
        const QString status = dialog_->statusText();
        // Just the beginning is compared, because each round prints the same memo.txt again and
        // the PDF gets another name each time.
        EXPECT_TRUE(status.startsWith("Saved 1 page to ")) << status.toStdString();
        // The remark starts after the first run of four spaces. Without such a run indexOf gives
        // -1 and the remark counts as empty, which is what the third case expects.
        const qsizetype at = status.indexOf("    ");
        EXPECT_EQ(at < 0 ? std::string() : status.mid(at + 4).toStdString(), c.said);
    }
}

// Blocks that overlap on a narrow page print as they fall, and the status says where.
TEST_F(StatusArea, OverlappingTitleBlocksAreSaid) {
    const std::string file = writeFile("memo.txt", "one line\n");
    chooseEverything(file);
    field(id::kSizeField)->setText("10");
    field(id::kTitleField)->setText("l{%f}, c{%d}, r{Page %p of %P}");
    click(id::kTwoSided);
    // The wide left margin leaves so little room for the title that its left, centre and right
    // blocks run into each other. The job still succeeds, with no message box, and the overlap is
    // told in the status.
    field(id::kLeftMargin)->setText("14");
    ASSERT_TRUE(press(id::kPrint));
    QTRY_VERIFY_WITH_TIMEOUT(button(id::kPrint)->isEnabled(), kJobTimeoutMs);
    ASSERT_TRUE(services_.messages.empty()) << services_.messages[0].text.toStdString();
    EXPECT_EQ(dialog_->statusText().toStdString(),
              "Saved 1 page to " + path("memo.pdf") + ". The title's blocks overlap on page 1");

    // With the margin back at 1 the same title fits. The whole status is compared, so a leftover
    // overlap remark would fail the test; the name is memo-1.pdf as memo.pdf is taken.
    field(id::kLeftMargin)->setText("1");
    ASSERT_TRUE(press(id::kPrint));
    QTRY_VERIFY_WITH_TIMEOUT(button(id::kPrint)->isEnabled(), kJobTimeoutMs);
    EXPECT_EQ(dialog_->statusText().toStdString(), "Saved 1 page to " + path("memo-1.pdf"));
}

// A line of 600 wide letters brings AutoSize down to 3 points, which it may set only after a yes.
// Both answers are tried, then a line short enough to need no question.
TEST_F(StatusArea, AutoSizeAsksBeforeAnUnreadableSize) {
    const std::string file = writeFile("wide.txt", std::string(600, 'W') + "\nshort\n");
    chooseEverything(file);
    field(id::kSizeField)->setText("10");
    struct Case {
        // The answer given to the question: true sets the size found, false keeps the old one.
        bool set;
        QString size;
        QString status;
    };
    // The refusal has to come first: it expects the 10 typed above to be still in the field, and
    // the accepted case then overwrites it with 3.
    const Case cases[] = {
        {false, "10", "AutoSize found 3 points; the Size was kept"},
        {true, "3",
         "AutoSize chose 3 points: hard to read; consider wrap lines or one page per "
         "sheet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        // Emptied in every round, so that index 0 below is the question just asked and the count
        // of one is not spoilt by the round before.
        services_.questions.clear();
        services_.questionButtons.clear();
        // The answer must be waiting before the button is pressed, as the question comes up while
        // AutoSize is at work.
        services_.answers.push_back(c.set);
        ASSERT_TRUE(press(id::kAutoSize));
        QTRY_VERIFY_WITH_TIMEOUT(button(id::kAutoSize)->isEnabled(), kJobTimeoutMs);
        ASSERT_EQ(services_.questions.size(), 1u);
        EXPECT_EQ(services_.questions[0].text,
                  "The longest line fits only at 3 points, which is hard to read. Wrap lines or "
                  "one page per sheet keep the text larger. Set the Size to 3 anyway?");
        EXPECT_EQ(services_.questionButtons[0],
                  std::make_pair(QString("Set 3 points"), QString("Keep the size")));
        EXPECT_EQ(text(id::kSizeField), c.size);
        EXPECT_EQ(dialog_->statusText(), c.status);
    }

    // A readable size is set without a question.
    services_.questions.clear();
    // The file is rewritten under the name already chosen, with no new choice in the dialog, so
    // AutoSize has to read the contents again to find the larger size.
    writeFile("wide.txt", std::string(60, 'W') + "\n");
    ASSERT_TRUE(press(id::kAutoSize));
    QTRY_VERIFY_WITH_TIMEOUT(button(id::kAutoSize)->isEnabled(), kJobTimeoutMs);
    EXPECT_TRUE(services_.questions.empty());
    // toInt gives 0 for text that is not a number, so an empty or broken field fails this check as
    // well.
    EXPECT_GE(text(id::kSizeField).toInt(), 6);
}

}  // namespace
}  // namespace quillet
