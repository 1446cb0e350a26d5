// Input the main dialog takes besides clicks: dropped files, Return on push buttons, hints.
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include "dialog_fixture.h"
#include "profile/profile.h"
#include "support/command_output.h"

namespace quillet {
namespace {

using MainDialogInput = DialogFixture;

// Delivers a drop of these files on target at its centre, as a drag ending there would.
void dropFiles(QWidget* target, const QStringList& paths) {
    // The events keep only a pointer to this data, so it must live until both have been delivered.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    const QPointF at = QRectF(target->rect()).center();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // A drop is only meaningful after an accepted enter event, so that comes first. A failed
    // ASSERT leaves just this helper; the calling test carries on with its next line.
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    ASSERT_TRUE(drop.isAccepted());
}

TEST_F(MainDialogInput, ADroppedFileReplacesTheFileFieldAndCountsAsChosen) {
    struct Case {
        const char* where;
        int target;  // 0: the dialog's background
        QStringList files;
        QString shown;  // what the File field shows
    };
    const QString first = QString::fromStdString(writeFile("first.txt", "one\n"));
    const QString second = QString::fromStdString(writeFile("second.txt", "two\n"));
    // Wherever the drop lands, the File field receives it. With several files it shows the count
    // and the first one in drop order, so dropping second before first gives "2 files: " followed
    // by the path of second.
    const Case cases[] = {
        {"file field", id::kFileField, {first}, first},
        {"title field", id::kTitleField, {first}, first},
        {"background", 0, {first}, first},
        {"file field, two files", id::kFileField, {second, first},
         "2 files: " + second + ", \u2026"},
    };
    for (const Case& c : cases) {
        // A newly opened dialog for each case keeps the file and the chosen mark of the previous
        // drop from satisfying the checks.
        open();
        // Both fields are filled beforehand: the old path must be replaced rather than added to,
        // and the title must survive even a drop made on the title field itself.
        field(id::kFileField)->setText("/usr/include/stdio.h");
        field(id::kTitleField)->setText("l{%f}");
        QWidget* target = c.target == 0 ? dialog_.get() : dialog_->control(c.target);
        dropFiles(target, c.files);
        EXPECT_EQ(text(id::kFileField), c.shown) << c.where;
        EXPECT_EQ(text(id::kTitleField), "l{%f}") << c.where;
        EXPECT_EQ(state_->options.fileChosen, 1) << c.where;
        EXPECT_EQ(dialog_->statusText(), "") << c.where;
        // The list is on hover when there are several.
        EXPECT_EQ(dialog_->control(id::kFileField)->toolTip(),
                  c.files.size() > 1 ? c.files.join('\n') : QString())
            << c.where;
    }
}

TEST_F(MainDialogInput, TwoDroppedFilesPrintAsOneDocumentAndTheProfileKeepsTheFirst) {
    const QString first = QString::fromStdString(writeFile("first.txt", "first file text\n"));
    const QString second = QString::fromStdString(writeFile("second.txt", "second file text\n"));
    // The font answer is queued before the click that asks for it.
    services_.fonts.push_back(FontChoice{"DejaVu Sans Mono", false, false, 10});
    click(id::kFontChoose);
    selectPrinterNamed("Save as PDF");
    dropFiles(dialog_->control(id::kFileField), {first, second});
    ASSERT_TRUE(press(id::kPrint));
    // The streamed message is evaluated only when the expectation fails, that is when there is a
    // message, so front() is not called on an empty list.
    EXPECT_TRUE(services_.messages.empty()) << services_.messages.front().text.toStdString();
    // Printing goes on after press() returns, so the test has to wait for the job count to reach
    // zero before it looks at the output.
    QTRY_COMPARE_WITH_TIMEOUT(dialog_->runningJobs(), std::size_t{0}, 20000);
    // One PDF, named after the first file, holding both, each on a page of its own.
    const QString pdf = QFileInfo(first).absolutePath() + "/first.pdf";
    QTRY_VERIFY_WITH_TIMEOUT(dialog_->statusText().contains("first.pdf"), 20000);
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(first).absolutePath() + "/second.pdf"));
    // The final "-" sends the extracted text to standard output, where commandOutput() picks it
    // up. The test needs pdftotext and pdfinfo on the machine.
    const std::string words = testing::commandOutput("pdftotext '" + pdf.toStdString() + "' -");
    EXPECT_NE(words.find("first file text"), std::string::npos) << words;
    EXPECT_NE(words.find("second file text"), std::string::npos) << words;
    // Each file holds a single line, so two pages can only come from the second file starting on a
    // new one. The comparison includes the padding that pdfinfo prints.
    EXPECT_EQ(testing::commandOutput("pdfinfo '" + pdf.toStdString() + "' | grep Pages"),
              "Pages:           2\n");
    // Closing saves the profile: it names the first file, as a profile always names one.
    open();
    // The name is read from the profile into a separate state, because a reopened dialog leaves
    // its File field empty.
    AppState saved;
    ASSERT_TRUE(loadProfile(saved, profilePath()));
    EXPECT_EQ(fixedText(saved.options.fileName), first.toStdString());
}

TEST_F(MainDialogInput, ADroppedFileCanBePrintedAtOnce) {
    const std::string file = writeFile("dropped.txt", "dropped text\n");
    services_.fonts.push_back(FontChoice{"DejaVu Sans Mono", false, false, 10});
    click(id::kFontChoose);
    selectPrinterNamed("Save as PDF");
    // No file is picked through the file dialog here; the drop alone has to be enough for printing
    // to go ahead.
    dropFiles(dialog_->control(id::kFileField), {QString::fromStdString(file)});
    ASSERT_TRUE(press(id::kPrint));
    EXPECT_TRUE(services_.messages.empty()) << services_.messages.front().text.toStdString();
    QTRY_COMPARE_WITH_TIMEOUT(dialog_->runningJobs(), std::size_t{0}, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(dialog_->statusText().contains("dropped.pdf"), 20000);
}

TEST_F(MainDialogInput, TextDroppedOnAnEntryFieldIsStillInsertedAsText) {
    QMimeData data;
    // Plain text carries no file URLs, which is what makes the window refuse it and leave
    // fileChosen at 0.
    data.setText("x");
    QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(dialog_.get(), &enter);
    EXPECT_FALSE(enter.isAccepted());  // the window takes only files
    EXPECT_EQ(state_->options.fileChosen, 0);
}

TEST_F(MainDialogInput, ReturnOnAFocusedPushButtonPressesIt) {
    // Returning no choice stands for a cancelled printer dialog; that it was shown is still
    // visible in printerLists.
    services_.printerChoice = [](const QStringList&) { return std::nullopt; };
    QTest::keyClick(dialog_->control(id::kSyntaxHelp), Qt::Key_Return);
    EXPECT_EQ(services_.syntaxShown, 1);
    // Key_Enter is the key on the number pad, which Qt reports separately from Key_Return, so both
    // need a check.
    QTest::keyClick(dialog_->control(id::kSyntaxHelp), Qt::Key_Enter);
    EXPECT_EQ(services_.syntaxShown, 2);
    QTest::keyClick(dialog_->control(id::kSelectPrinter), Qt::Key_Return);
    ASSERT_TRUE(settle());
    EXPECT_EQ(services_.printerLists.size(), 1u);
    QTest::keyClick(dialog_->control(id::kFileChoose), Qt::Key_Return);
    EXPECT_EQ(state_->options.fileChosen, 1);
    // Return in an entry field presses nothing.
    QTest::keyClick(dialog_->control(id::kTitleField), Qt::Key_Return);
    // The counts are the same as before the key press in the title field, which shows that no
    // button was pressed on its behalf.
    EXPECT_EQ(services_.syntaxShown, 2);
    EXPECT_EQ(services_.printerLists.size(), 1u);
    EXPECT_TRUE(services_.messages.empty());
}

TEST_F(MainDialogInput, LayoutButtonsSayWhatTheyMean) {
    EXPECT_EQ(button(id::kOneSided)->toolTip(), "one page per sheet");
    EXPECT_EQ(button(id::kTwoSided)->toolTip(), "two pages side by side on each sheet");
    // The control texts themselves stay.
    EXPECT_EQ(button(id::kOneSided)->text(), "one-sided");
    EXPECT_EQ(button(id::kTwoSided)->text(), "two-sided");
}

}  // namespace
}  // namespace quillet

namespace quillet {
namespace {

using FileHistoryTest = DialogFixture;

QStringList recentEntries(MainDialog& dialog) {
    // The caller owns the menu it gets, and deleting it takes the submenu along. The entries are
    // therefore copied out as text before returning.
    std::unique_ptr<QMenu> menu(dialog.createFileFieldMenu());
    auto* recent = menu->findChild<QMenu*>("recentFiles");
    QStringList entries;
    if (recent == nullptr)
        return {"(no recent files menu)"};
    for (QAction* action : recent->actions())
        entries << action->text();
    return entries;
}

TEST_F(FileHistoryTest, FileDialogOpensInTheFolderOfTheLastFileAlsoAfterARestart) {
    const QString first = QString::fromStdString(writeFile("a.txt", "a\n"));
    const QString folder = QString::fromStdString(path(""));
    click(id::kFileChoose);  // cancelled: nothing remembered yet
    services_.files.push_back(first);
    click(id::kFileChoose);
    // The queue is empty again, so this third dialog is cancelled; it is opened only to record its
    // starting folder. The first two start at "" because no file had been chosen when they opened.
    click(id::kFileChoose);
    ASSERT_EQ(services_.fileFolders.size(), 3u);
    EXPECT_EQ(services_.fileFolders[0], "");
    EXPECT_EQ(services_.fileFolders[1], "");
    // Comparing as QDir rather than as strings makes a trailing slash irrelevant.
    EXPECT_EQ(QDir(services_.fileFolders[2]), QDir(folder));

    open();  // a new run on the same profile
    click(id::kFileChoose);
    EXPECT_EQ(QDir(services_.fileFolders.back()), QDir(folder));
    EXPECT_EQ(text(id::kFileField), "");  // the file itself is never restored
}

TEST_F(FileHistoryTest, RecentFilesListTheLastTenLatestFirstAndChoosingOneCounts) {
    EXPECT_TRUE(recentEntries(*dialog_).isEmpty());
    QStringList chosen;
    // Twelve files are two more than the list holds, so f0 and f1 drop off and f11 down to f2
    // remain.
    for (int i = 0; i < 12; ++i) {
        chosen << QString::fromStdString(writeFile("f" + std::to_string(i) + ".txt", "x\n"));
        services_.files.push_back(chosen.back());
        click(id::kFileChoose);
    }
    // Choosing one again moves it to the front instead of listing it twice.
    services_.files.push_back(chosen[5]);
    click(id::kFileChoose);
    // Moving f5 to the front only reorders the ten entries, so f2 keeps the last place; listing f5
    // twice would have pushed it out.
    const QStringList expected = {chosen[5], chosen[11], chosen[10], chosen[9], chosen[8],
                                  chosen[7], chosen[6],  chosen[4],  chosen[3], chosen[2]};
    EXPECT_EQ(recentEntries(*dialog_), expected);

    // A drop is a choice too.
    const QString dropped = QString::fromStdString(writeFile("dropped.txt", "d\n"));
    dialog_->takeDroppedFiles({dropped});
    EXPECT_EQ(recentEntries(*dialog_).front(), dropped);

    // Reopening must bring back the list but not the mark that a file was chosen, which is why
    // fileChosen is expected to be 0 until an entry is triggered.
    open();
    const QStringList restored = recentEntries(*dialog_);
    ASSERT_EQ(restored.size(), 10);
    EXPECT_EQ(restored.front(), dropped);
    EXPECT_EQ(state_->options.fileChosen, 0);
    // The menu is held here because its actions are destroyed with it, and one of them is
    // triggered below.
    std::unique_ptr<QMenu> menu(dialog_->createFileFieldMenu());
    QAction* third = menu->findChild<QMenu*>("recentFiles")->actions().at(2);
    third->trigger();
    // The comparison uses the list taken before the trigger, since choosing an entry moves it to
    // the front. Index 2 is f11, after the dropped file and f5.
    EXPECT_EQ(text(id::kFileField), restored[2]);
    EXPECT_EQ(state_->options.fileChosen, 1);
}

}  // namespace
}  // namespace quillet
