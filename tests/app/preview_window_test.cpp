// The Preview window follows the dialog: it opens from its button and Ctrl+P, shows the page
// count Print! gets, lays out again after a margin change, and pages through the job.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <filesystem>

#include "app/preview_window.h"
#include "dialog_fixture.h"
#include "support/command_output.h"

namespace quillet {
namespace {

using testing::pdfPageCount;

// An upper limit only: the waits return as soon as their condition holds.
constexpr int kTimeoutMs = 60000;

std::string numberedLines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "line " + std::to_string(i) + " of the preview test\n";
    return text;
}

class PreviewWindowTest : public DialogFixture {
protected:
    // Print! into the PDF destination; the number of pages it wrote.
    int printedPages(const std::string& pdf) {
        std::filesystem::remove(pdf);
        EXPECT_TRUE(press(id::kPrint));
        EXPECT_TRUE(QTest::qWaitFor([&] { return button(id::kPrint)->isEnabled(); }, kTimeoutMs));
        return pdfPageCount(pdf);
    }
    PreviewWindow* openedPreview() {
        dialog_->openPreview();
        PreviewWindow* preview = dialog_->previewWindow();
        EXPECT_TRUE(preview != nullptr);
        return preview;
    }
    static bool settled(PreviewWindow* preview) {
        return preview->countComplete() && preview->pictureFinal() && preview->pictureCurrent() &&
               !preview->picture().isNull();
    }
};

TEST_F(PreviewWindowTest, CtrlPOpensItOnThePageCountPrintGets) {
    const std::string file = writeFile("notes.txt", numberedLines(230));
    chooseEverything(file);
    const int pages = printedPages(path("notes.pdf"));
    ASSERT_GT(pages, 2);

    dialog_->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog_.get()));
    EXPECT_TRUE(dialog_->previewButton()->isVisible());
    QTest::keyClick(field(id::kSizeField), Qt::Key_P, Qt::ControlModifier);
    PreviewWindow* preview = dialog_->previewWindow();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(preview); }, kTimeoutMs));
    EXPECT_EQ(preview->pageText(), QStringLiteral("Page 1 of %1").arg(pages));
    EXPECT_EQ(preview->messageText(), QString());
    // Fit width: the picture is as wide as the room and A4's proportion.
    const QImage& picture = preview->picture();
    EXPECT_NEAR(static_cast<double>(picture.height()) / picture.width(), 297.0 / 210.0, 0.01);
}

TEST_F(PreviewWindowTest, AMarginChangeLaysOutAgainAfterAPauseWithTheNewPageCount) {
    const std::string file = writeFile("notes.txt", numberedLines(230));
    chooseEverything(file);
    PreviewWindow* preview = openedPreview();
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(preview); }, kTimeoutMs));
    const int32_t before = preview->pagesKnown();
    int pictures = 0;
    preview->setPictureShown([&] { ++pictures; });

    // Typed one character at a time, as a user does: one layout after the typing stops.
    field(id::kTopMargin)->clear();
    QTest::keyClicks(field(id::kTopMargin), "9.5");
    // Shorter than the pause, so the old count must still stand; qWait lets events run meanwhile.
    QTest::qWait(50);
    EXPECT_EQ(preview->pagesKnown(), before) << "laid out before the pause ended";
    // settled() alone may still be true for the old layout, so the changed count is awaited as
    // well.
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(preview) && preview->pagesKnown() != before; },
                                kTimeoutMs));
    const int pages = printedPages(path("notes.pdf"));
    EXPECT_GT(pages, before);
    EXPECT_EQ(preview->pagesKnown(), pages);
    EXPECT_EQ(preview->pageText(), QStringLiteral("Page 1 of %1").arg(pages));
    EXPECT_LE(pictures, 2) << "drawn once early and once final at most";

    // A setting that makes the job unprintable says why instead of showing stale pages.
    field(id::kLeftMargin)->setText("many");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !preview->messageText().isEmpty(); }, kTimeoutMs));
    EXPECT_TRUE(preview->messageText().contains("Left")) << preview->messageText().toStdString();
    EXPECT_TRUE(preview->picture().isNull());
}

TEST_F(PreviewWindowTest, PagesAndSheetsOfTheTwoPageLayout) {
    const std::string file = writeFile("notes.txt", numberedLines(700));
    chooseEverything(file);
    click(id::kTwoSided);
    PreviewWindow* preview = openedPreview();
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(preview); }, kTimeoutMs));
    const int32_t pages = preview->pagesKnown();
    ASSERT_GE(pages, 5);
    // Two pages a sheet, rounded up: 5 pages make 3 sheets. That minimum keeps the first, second
    // and last sheet apart.
    const int32_t sheets = (pages + 1) / 2;
    const QSize onePage = preview->picture().size();

    struct Step {
        const char* name;
        std::function<void()> act;
        QString label;
        int32_t page;
    };
    // The steps build on each other, so their order matters. With 7 pages, the last page is 7 and
    // the sheet view then shows sheet 4 of 4, whose first page is 7; with 8 pages sheet 4 starts
    // at 7 as well. Going to the next sheet from sheet 1 moves the page from 1 to 3.
    const Step steps[] = {
        {"next page", [&] { preview->goNext(); }, QStringLiteral("Page 2 of %1").arg(pages), 2},
        {"last page", [&] { preview->goLast(); }, QStringLiteral("Page %1 of %1").arg(pages),
         pages},
        {"whole sheet", [&] { preview->setSheetView(PreviewWindow::SheetView::wholeSheet); },
         QStringLiteral("Sheet %1 of %1").arg(sheets), pages % 2 == 1 ? pages : pages - 1},
        {"first sheet", [&] { preview->goFirst(); }, QStringLiteral("Sheet 1 of %1").arg(sheets),
         1},
        {"next sheet", [&] { preview->goNext(); }, QStringLiteral("Sheet 2 of %1").arg(sheets), 3},
        {"previous sheet", [&] { preview->goPrevious(); },
         QStringLiteral("Sheet 1 of %1").arg(sheets), 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        // Label and page change at once; only the picture may come later, so it is awaited after
        // these checks.
        EXPECT_EQ(preview->pageText(), step.label);
        EXPECT_EQ(preview->shownPage(), step.page);
        ASSERT_TRUE(QTest::qWaitFor([&] { return settled(preview); }, kTimeoutMs));
    }
    // Both fit the width: the whole sheet is half as tall as one of its pages.
    const QSize wholeSheet = preview->picture().size();
    // At the same width two pages side by side get half the width each, and so half the height.
    EXPECT_NEAR(wholeSheet.width(), onePage.width(), 2);
    EXPECT_NEAR(static_cast<double>(onePage.height()) / wholeSheet.height(), 2.0, 0.1);

    // Whole page: all of the sheet fits the room.
    preview->setZoom(PreviewWindow::Zoom::wholePage);
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(preview); }, kTimeoutMs));
    EXPECT_LT(preview->picture().width(), wholeSheet.width());
    const QLabel* picture = preview->findChild<QLabel*>(QStringLiteral("previewPicture"));
    ASSERT_NE(picture, nullptr);
    // The picture counts device pixels, the widget logical ones: at a ratio of 2, a picture 1200
    // high takes up 600.
    EXPECT_LE(preview->picture().height() / preview->devicePixelRatioF(),
              picture->parentWidget()->height());
}

// A binary file is not laid out until the user says so, as Print! asks first; the answer
// holds for that file only.
TEST_F(PreviewWindowTest, ABinaryFileIsShownOnlyWhenTheUserSaysSo) {
    std::string bytes(20000, 'x');
    for (std::size_t i = 0; i < bytes.size(); i += 97)
        bytes[i] = '\0';
    const std::string binary = writeFile("tool.bin", bytes);
    chooseEverything(binary);
    PreviewWindow* preview = openedPreview();
    auto* showAnyway = preview->findChild<QPushButton*>(QStringLiteral("previewShowBinary"));
    ASSERT_NE(showAnyway, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !preview->messageText().isEmpty(); }, kTimeoutMs));
    EXPECT_EQ(preview->messageText(), "tool.bin looks like a binary file, not text.");
    EXPECT_TRUE(showAnyway->isVisibleTo(preview));
    EXPECT_EQ(preview->pagesKnown(), 0);
    EXPECT_TRUE(preview->picture().isNull());

    showAnyway->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(preview); }, kTimeoutMs));
    EXPECT_GT(preview->pagesKnown(), 0);
    EXPECT_EQ(preview->messageText(), QString());
    EXPECT_FALSE(showAnyway->isVisibleTo(preview));

    // Another binary file asks again.
    services_.files.push_back(QString::fromStdString(writeFile("other.bin", bytes)));
    click(id::kFileChoose);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return preview->messageText() == "other.bin looks like a binary file, not text."; },
        kTimeoutMs));
    EXPECT_TRUE(showAnyway->isVisibleTo(preview));
}

}  // namespace
}  // namespace quillet
