/*
 * Drives the main dialog through a fixture that stands in for the user: tests queue answers in
 * services_ (files, fonts, a printer choice), click controls by id, then read back the field
 * texts, the messages shown and state_. A chooser with no queued answer ends as cancelled, and
 * several tests rely on that. Calling open() again acts as a restart, so what survives it shows
 * what reached the profile. Tests that prepare a profile on disk call closeDialog() first and
 * open() afterwards. Printing and printer selection finish later, so results are read after
 * settle() or once the command's button is enabled again.
 */
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <QLabel>
#include <QTest>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "app/command_rules.h"
#include "dialog_fixture.h"
#include "printer/queue_list.h"
#include "profile/ini_profile_store.h"
#include "profile/profile.h"
#include "support/scoped_env.h"
#include "support/silent_server.h"

namespace quillet {
namespace {

using MainDialogTest = DialogFixture;

TEST_F(MainDialogTest, FirstStartShowsTheDefaults) {
    EXPECT_TRUE(button(id::kOneSided)->isChecked());
    for (int box : {id::kTwoSided, id::kLineNumbers, id::kWrapLines, id::kShadeTitle,
                    id::kEnableBottom, id::kAlternateMargins}) {
        EXPECT_FALSE(button(box)->isChecked()) << box;
    }
    EXPECT_FALSE(field(id::kBottomField)->isEnabled());
    // The entry fields are addressed by bare control number here; 133, 135, 137 and 139 are the
    // four margin fields.
    for (int entry : {102, 106, 107, 115, 128, 133, 135, 137, 139, 144}) {
        EXPECT_TRUE(text(entry).isEmpty()) << entry;
    }
    // The font record is already filled at the first start although the family field is still
    // empty, so a font dialog has something to open on.
    EXPECT_EQ(fixedText(state_->fontinfo.fAttrs.szFacename), "Courier");
    EXPECT_EQ(state_->fontinfo.fAttrs.usCodePage, 850);
    EXPECT_EQ(state_->fontinfo.fAttrs.fsFontUse, 12);
    EXPECT_EQ(dialog_->windowTitle(), "Quillet/2");
}

// Each refusal names one missing choice only, in the order file, font, printer. Three clicks of
// the command with a cancelled chooser after the first and the second therefore walk through all
// three warnings.
TEST_F(MainDialogTest, JobCommandsWarnOfTheFirstMissingChoiceInOrder) {
    for (int command : {id::kPrint, id::kAutoSize}) {
        // The second command needs a fresh dialog, because the cancelled choosers of the first
        // round left the file and the font counted as chosen. No printer was selected, so the
        // profile brings none of that back.
        open();
        services_.messages.clear();
        // A path typed without "choose" does not count.
        field(id::kFileField)->setText(QString::fromStdString(writeFile("typed.txt", "x\n")));
        click(command);
        // Even a cancelled chooser sets the chosen mark, which is why the next click complains
        // about the font and no longer about the file.
        click(id::kFileChoose);  // cancelled
        click(command);
        click(id::kFontChoose);  // cancelled
        click(command);
        // Has to be an ASSERT: the loop below indexes entries 0 to 2 and would read past the end
        // of a shorter list.
        ASSERT_EQ(services_.messages.size(), 3u) << command;
        const char* expected[] = {kChooseFileFirst, kChooseFontFirst, kChoosePrinterFirst};
        for (int i = 0; i < 3; ++i) {
            const ShownMessage& shown = services_.messages[static_cast<std::size_t>(i)];
            EXPECT_EQ(shown.kind, MessageKind::warning);
            EXPECT_EQ(shown.title, "Error - Missing arguments");
            EXPECT_EQ(shown.text, expected[i]) << command;
        }
        EXPECT_EQ(dialog_->runningJobs(), 0u);
        EXPECT_TRUE(button(command)->isEnabled());
        // Nothing was captured by the refused commands.
        EXPECT_EQ(fixedText(state_->options.fileName), "");
    }
}

// The chosen marks record that a chooser was opened, not that it gave an answer. The field texts
// and the font record must stay as they were before the cancel.
TEST_F(MainDialogTest, CancelledDialogsStillCountAsChosenAndChangeNoField) {
    field(id::kFileField)->setText("kept.txt");
    click(id::kFileChoose);
    EXPECT_EQ(state_->options.fileChosen, 1);
    EXPECT_EQ(text(id::kFileField), "kept.txt");

    click(id::kFontChoose);
    EXPECT_EQ(state_->options.fontChosen, 1);
    EXPECT_EQ(text(id::kFamilyField), "");
    // A size of "0" is what a cancelled font choice leaves in the field, and Print! refuses it as
    // not a positive number.
    EXPECT_EQ(text(id::kSizeField), "0");
    EXPECT_EQ(fixedText(state_->fontinfo.fAttrs.szFacename), "Courier");
}

TEST_F(MainDialogTest, SeveralChosenFilesShowAsOneDocumentUntilAFileIsTyped) {
    // One entry in fileLists is one answer of the chooser, here with three paths. The field shows
    // the count and the first path, while the tool tip carries the full list, one path per line.
    services_.fileLists.push_back(QStringList{"/tmp/a.c", "/tmp/b.c", "/tmp/c.c"});
    click(id::kFileChoose);
    EXPECT_EQ(text(id::kFileField), QString::fromUtf8("3 files: /tmp/a.c, \u2026"));
    EXPECT_EQ(dialog_->control(id::kFileField)->toolTip(), "/tmp/a.c\n/tmp/b.c\n/tmp/c.c");
    // Typing over it names one file again.
    QTest::keyClicks(field(id::kFileField), "x");
    // The tool tip is the visible sign that several files are chosen, so a single keystroke must
    // clear it. QTest::keyClicks sends real key events; QLineEdit::setText would not emit
    // textEdited.
    EXPECT_EQ(dialog_->control(id::kFileField)->toolTip(), "");
    services_.files.push_back(QStringLiteral("/tmp/notes.txt"));
    click(id::kFileChoose);
    EXPECT_EQ(text(id::kFileField), "/tmp/notes.txt");
}

TEST_F(MainDialogTest, ChosenFileAndFontFillTheFieldsAndTheFontRecord) {
    services_.files.push_back(QStringLiteral("/tmp/notes.txt"));
    click(id::kFileChoose);
    EXPECT_EQ(text(id::kFileField), "/tmp/notes.txt");

    services_.fonts.push_back(FontChoice{"DejaVu Serif", true, true, 11.5});
    click(id::kFontChoose);
    ASSERT_EQ(services_.fontPresets.size(), 1u);
    // Preset from fAttrs: "Courier", as the font system matches it.
    EXPECT_EQ(services_.fontPresets[0].family, "Nimbus Mono PS");
    EXPECT_EQ(text(id::kFamilyField), "DejaVu Serif Bold Italic");
    // The field shows whole points only, 11 for 11.5; the half point survives in fxPointSize
    // below.
    EXPECT_EQ(text(id::kSizeField), "11");
    const FONTDLG& font = state_->fontinfo;
    EXPECT_EQ(state_->familyName, "DejaVu Serif");
    EXPECT_EQ(font.familyName, "DejaVu Serif");
    EXPECT_EQ(fixedText(font.fAttrs.szFacename), "DejaVu Serif");
    EXPECT_EQ(font.fAttrs.fsSelection & (FATTR_SEL_BOLD | FATTR_SEL_ITALIC),
              FATTR_SEL_BOLD | FATTR_SEL_ITALIC);
    // Points are kept as 16.16 fixed point: 11 * 65536 = 720896 for the whole part and 0.5 * 65536
    // = 32768 for the fraction, 753664 together.
    EXPECT_EQ(font.fxPointSize, 11 * 65536 + 32768);
    EXPECT_EQ(font.cbSize, 168u);
    EXPECT_EQ(font.fl, 0x281u);

    // The next dialog opens on the font last chosen, and a plain choice clears the style.
    services_.fonts.push_back(FontChoice{"DejaVu Sans", false, false, 9});
    click(id::kFontChoose);
    // Index 1 is the second opening, so it holds the first choice. Its 11.5 points must come from
    // the font record, since the size field says only "11".
    EXPECT_EQ(services_.fontPresets[1].family, "DejaVu Serif");
    EXPECT_TRUE(services_.fontPresets[1].bold);
    EXPECT_DOUBLE_EQ(services_.fontPresets[1].points, 11.5);
    // Both style bits have to be cleared by a plain choice; setting bits without clearing them
    // would leave the second font bold italic.
    EXPECT_EQ(state_->fontinfo.fAttrs.fsSelection & (FATTR_SEL_BOLD | FATTR_SEL_ITALIC), 0);
}

TEST_F(MainDialogTest, FontDialogOpensOnTheRecordsStyleAndTheFieldNamesIt) {
    // DejaVu Sans Mono lists Oblique before Book.
    struct Case {
        bool bold;
        bool italic;
        const char* preset;
        const char* shown;
    };
    // The plain case is the telling one: taking the first style the family lists would give
    // "Oblique" where "Book" is expected.
    const Case cases[] = {
        {false, false, "Book", "DejaVu Sans Mono Book"},
        {false, true, "Oblique", "DejaVu Sans Mono Oblique"},
        {true, false, "Bold", "DejaVu Sans Mono Bold"},
        {true, true, "Bold Oblique", "DejaVu Sans Mono Bold Oblique"},
    };
    // Every style goes through three stages: chosen, offered again as the preset of a second
    // opening, and restored from the profile after a restart.
    for (const Case& c : cases) {
        selectPrinterNamed("Save as PDF");  // a profile is restored only when it holds a queue
        // The choice carries the bold and italic flags but no style name, so "Book" or "Bold
        // Oblique" has to be found from the flags.
        services_.fonts.push_back(FontChoice{"DejaVu Sans Mono", c.bold, c.italic, 10, {}});
        click(id::kFontChoose);
        EXPECT_EQ(text(id::kFamilyField), c.shown);
        click(id::kFontChoose);  // cancelled: shows what the dialog was preset to
        // back() is the preset of the cancelled opening just above, the one that had to be rebuilt
        // from the record.
        EXPECT_EQ(services_.fontPresets.back().style, c.preset) << c.shown;
        EXPECT_EQ(text(id::kFamilyField), c.shown);
        // The profile keeps the family name alone; the style is in the font attributes.
        EXPECT_EQ(state_->familyName, "DejaVu Sans Mono");
        open();
        EXPECT_EQ(text(id::kFamilyField), c.shown) << "restored";
        EXPECT_EQ(state_->familyName, "DejaVu Sans Mono");
    }
}

// Toggling this box writes the profile at once, whereas the other boxes are captured only when a
// job command runs. The line number box is clicked afterwards to show the difference.
TEST_F(MainDialogTest, BottomFieldFollowsItsCheckBoxAndThatIsSavedWithoutAJob) {
    // Without a queue in the profile the restart below would restore nothing, and the bottom box
    // would come back unchecked.
    selectPrinterNamed("Save as PDF");
    click(id::kEnableBottom);
    EXPECT_TRUE(field(id::kBottomField)->isEnabled());
    EXPECT_EQ(state_->options.bottomEnabled, 1);
    click(id::kLineNumbers);  // not followed by a job: not saved

    open();
    EXPECT_TRUE(button(id::kEnableBottom)->isChecked());
    EXPECT_TRUE(field(id::kBottomField)->isEnabled());
    EXPECT_FALSE(button(id::kLineNumbers)->isChecked());

    click(id::kEnableBottom);
    EXPECT_FALSE(field(id::kBottomField)->isEnabled());
    EXPECT_EQ(state_->options.bottomEnabled, 0);
}

// Sets one value of each kind, lets Print! capture them, then restarts. The file is the exception:
// its field comes back empty and it has to be chosen again before a job command is accepted.
TEST_F(MainDialogTest, RestartRestoresTheProfileButNotTheFile) {
    selectPrinterNamed("Save as PDF");
    services_.files.push_back(QString::fromStdString(writeFile("a.txt", "a\n")));
    click(id::kFileChoose);
    services_.fonts.push_back(FontChoice{"DejaVu Sans Mono", false, false, 10});
    click(id::kFontChoose);
    field(id::kTopMargin)->setText("abc");  // margins are kept as typed
    field(id::kLeftMargin)->setText("2.5 cm");
    field(id::kTitleField)->setText("l{%f}, r{%p}");
    click(id::kTwoSided);
    click(id::kShadeTitle);
    // The order inside Print! matters here. Boxes and texts are captured before the margins are
    // checked, so the refused "abc" still leaves everything in the profile; checking first would
    // lose the box settings.
    ASSERT_TRUE(press(id::kPrint));  // captures the boxes and texts, then refuses the margin
    ASSERT_FALSE(services_.messages.empty());
    EXPECT_NE(services_.messages.back().text.indexOf("Top"), -1);

    open();
    EXPECT_EQ(text(id::kPrinterField), "Save as PDF");
    EXPECT_EQ(text(id::kTopMargin), "abc");
    EXPECT_EQ(text(id::kLeftMargin), "2.5 cm");
    EXPECT_EQ(text(id::kTitleField), "l{%f}, r{%p}");
    // The style part is worked out again from the saved flags; the profile holds the family name
    // without "Book".
    EXPECT_EQ(text(id::kFamilyField), "DejaVu Sans Mono Book");
    EXPECT_EQ(text(id::kSizeField), "10");
    EXPECT_TRUE(button(id::kTwoSided)->isChecked());
    EXPECT_FALSE(button(id::kOneSided)->isChecked());
    EXPECT_TRUE(button(id::kShadeTitle)->isChecked());
    EXPECT_EQ(text(id::kFileField), "");
    EXPECT_EQ(state_->options.fileChosen, 0);
    EXPECT_EQ(state_->options.fontChosen, 1);
    EXPECT_EQ(state_->options.printerChosen, 1);
}

// Title and Bottom are stored in 255 bytes and refused beyond; the File field is not: a
// longer path prints, and the profile's record keeps its first whole characters.
TEST_F(MainDialogTest, OnlyTitleAndBottomAreHeldTo255Bytes) {
    // Three folders of 60 two-byte characters: under the field's 255 characters, over 255
    // bytes.
    std::string accents;
    // Each pair of bytes is one UTF-8 character, so a folder name is 60 characters but 120 bytes.
    // Three of them with their slashes add 183 characters and 363 bytes to the path.
    for (int c = 0; c < 60; ++c)
        accents += "\xc3\xa9";
    std::string folder = path("long") + "/";
    // create_directory makes one level at a time, so each parent has to exist before the next name
    // is added.
    std::filesystem::create_directory(folder);
    for (int i = 0; i < 3; ++i) {
        folder += accents + "/";
        std::filesystem::create_directory(folder);
    }
    const std::string file = folder + "memo.txt";
    ASSERT_GT(file.size(), 255u);
    std::ofstream(file) << "memo\n";
    chooseEverything(file);
    field(id::kSizeField)->setText("10");
    click(id::kEnableBottom);
    // The limit is counted in UTF-8 bytes, not characters: 130 characters would pass a limit of
    // 255, their 260 bytes do not.
    const QString tooLong(130, QChar(0xe9));  // 260 bytes
    struct Case {
        int controlId;
        const char* message;  // nothing: printed
    };
    const Case cases[] = {
        {id::kTitleField, "The Title field holds more than 255 bytes. Please shorten it."},
        {id::kBottomField, "The Bottom field holds more than 255 bytes. Please shorten it."},
        {id::kFileField, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controlId);
        services_.messages.clear();
        // Only the field under test gets the long text and the other is emptied, so a message can
        // be traced to one field. In the File case both are empty and the job may print. Inside
        // this loop the variable hides the fixture's text() helper.
        for (int text : {id::kTitleField, id::kBottomField})
            field(text)->setText(text == c.controlId ? tooLong : QString());
        ASSERT_TRUE(press(id::kPrint));
        if (c.message) {
            ASSERT_EQ(services_.messages.size(), 1u);
            EXPECT_EQ(services_.messages[0].title, "Error - Text too long");
            EXPECT_EQ(services_.messages[0].text, c.message);
            EXPECT_EQ(dialog_->runningJobs(), 0u);
            continue;
        }
        EXPECT_EQ(text(id::kFileField).toStdString(), file);
        // The button is disabled while the job runs, so its return to enabled marks the end of the
        // job.
        QTRY_VERIFY_WITH_TIMEOUT(button(id::kPrint)->isEnabled(), 60000);
        EXPECT_TRUE(services_.messages.empty()) << services_.messages[0].text.toStdString();
        // The PDF destination writes next to the source, with the extension replaced by .pdf.
        EXPECT_TRUE(std::filesystem::exists(folder + "memo.pdf"));
    }
    ASSERT_TRUE(closeAndWait());
    // The record's 255 bytes hold the path's first whole characters.
    const std::string kept(fixedText(state_->options.fileName));
    // Characters here take at most two bytes, so dropping one that straddles the limit costs a
    // single byte: the result is 255 bytes long, or 254 when byte 255 would be the first half of a
    // character.
    EXPECT_GE(kept.size(), 254u);
    EXPECT_EQ(kept, file.substr(0, kept.size()));
    // UTF-8 continuation bytes have the form 10xxxxxx, so masking with 0xC0 gives 0x80 for them.
    // If the first byte left out were such a byte, 0xA9 for instance, its lead byte would have
    // been kept alone.
    EXPECT_NE(static_cast<unsigned char>(file[kept.size()]) & 0xC0, 0x80) << "cut in a character";
}

TEST_F(MainDialogTest, AChosenPathLongerThanTheFieldsLimitIsKeptWholeAndPrints) {
    std::string folder = path("deep") + "/";
    std::filesystem::create_directory(folder);
    for (int i = 0; i < 3; ++i) {
        // Each folder adds 91 characters, so three folders and "memo.txt" give 273 + 8 = 281
        // before the test folder's own path is counted. Single names stay far below the usual
        // limit of 255 for one path component.
        folder += std::string(90, 'a' + i) + "/";
        std::filesystem::create_directory(folder);
    }
    const std::string file = folder + "memo.txt";
    ASSERT_GT(file.size(), 280u);
    std::ofstream(file) << "memo\n";
    chooseEverything(file);
    EXPECT_EQ(text(id::kFileField).toStdString(), file);
    field(id::kSizeField)->setText("10");
    ASSERT_TRUE(press(id::kPrint));
    QTRY_VERIFY_WITH_TIMEOUT(button(id::kPrint)->isEnabled(), 60000);
    EXPECT_TRUE(services_.messages.empty()) << services_.messages[0].text.toStdString();
    EXPECT_TRUE(std::filesystem::exists(folder + "memo.pdf"));

    // What the user types is still held to the field's 255 characters.
    services_.files.push_back(QString::fromStdString(writeFile("short.txt", "s\n")));
    click(id::kFileChoose);
    // The limit must hold again after a chosen path was allowed to exceed it: of 300 characters
    // 255 remain.
    field(id::kFileField)->setText(QString(300, QChar('x')));
    EXPECT_EQ(text(id::kFileField).size(), 255);
}

// Each case spoils one input and leaves the rest valid, so exactly one message is expected and its
// words tell which check refused the job.
TEST_F(MainDialogTest, PrintRefusesBadInputWithAMessageAndStartsNoJob) {
    const std::string file = writeFile("b.txt", "b\n");
    const std::string fifo = path("fifo");
    // Nothing ever opens this FIFO for writing, so a plain blocking open for reading would hang
    // the dialog and the test with it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    chooseEverything(file);
    struct Case {
        const char* size;
        const char* margin;
        std::string fileField;  // empty: the chosen file
        const char* expectedWords;
    };
    const Case cases[] = {
        {"0", "1", "", "positive number"},
        {"abc", "1", "", "positive number"},
        {"10", "x1", "", "Right"},
        {"10", "1", "/no/such/file.txt", "cannot be opened"},
        {"10", "1", path("."), "cannot be opened"},  // a folder
        // Opened without waiting: a FIFO nobody writes to is refused, the dialog goes on.
        {"10", "1", fifo, "a pipe or device"},
    };
    for (const Case& c : cases) {
        services_.messages.clear();
        field(id::kSizeField)->setText(c.size);
        // The other three margins are set to a valid value, so only the right one can be at fault.
        for (int margin : {133, 135, 139})
            field(margin)->setText("1");
        field(id::kRightMargin)->setText(c.margin);
        // Typing a path is enough here because chooseEverything already set the file's chosen
        // mark.
        field(id::kFileField)
            ->setText(QString::fromStdString(c.fileField.empty() ? file : c.fileField));
        ASSERT_TRUE(press(id::kPrint));
        ASSERT_EQ(services_.messages.size(), 1u) << c.expectedWords;
        EXPECT_EQ(services_.messages[0].kind, MessageKind::error);
        EXPECT_NE(services_.messages[0].text.indexOf(c.expectedWords), -1)
            << services_.messages[0].text.toStdString();
        EXPECT_EQ(dialog_->runningJobs(), 0u);
        EXPECT_TRUE(button(id::kPrint)->isEnabled());
    }
}

// Auto size reads the file as well, so it needs the same protection against files that never
// deliver data or that misreport their size.
TEST_F(MainDialogTest, AutoSizeOnAFifoOrAProcFileNeverBlocks) {
    chooseEverything(writeFile("b.txt", "b\n"));
    const std::string fifo = path("autosize-fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    field(id::kFileField)->setText(QString::fromStdString(fifo));
    ASSERT_TRUE(press(id::kAutoSize));
    ASSERT_EQ(services_.messages.size(), 1u);
    EXPECT_NE(services_.messages[0].text.indexOf("a pipe or device"), -1)
        << services_.messages[0].text.toStdString();
    EXPECT_EQ(dialog_->runningJobs(), 0u);

    // A file of the proc file system says it is empty but has text: it is read like any.
    services_.messages.clear();
    field(id::kFileField)->setText(QStringLiteral("/proc/version"));
    ASSERT_TRUE(press(id::kAutoSize));
    QTRY_VERIFY_WITH_TIMEOUT(button(id::kAutoSize)->isEnabled(), 30000);
    // Other messages are tolerated, since the outcome of sizing is not the point; only a failure
    // to open the file counts.
    for (const auto& message : services_.messages)
        EXPECT_EQ(message.text.indexOf("cannot be opened"), -1) << message.text.toStdString();
}

TEST_F(MainDialogTest, SelectPrinterCancelChangesNothingAndOkTakesTheQueue) {
    // std::nullopt is the cancelled dialog. The handler stays in place until it is replaced,
    // unlike the queued file and font answers.
    services_.printerChoice = [](const QStringList&) { return std::nullopt; };
    click(id::kSelectPrinter);
    // The printer list is put together after the click returns, so nothing can be checked before
    // the work has settled.
    ASSERT_TRUE(settle());
    ASSERT_EQ(services_.printerLists.size(), 1u);
    EXPECT_TRUE(services_.printerLists[0].contains("Save as PDF"));
    EXPECT_EQ(text(id::kPrinterField), "");
    EXPECT_EQ(state_->options.printerChosen, 0);
    EXPECT_FALSE(state_->currentQueue.has_value());

    selectPrinterNamed("Save as PDF");
    EXPECT_EQ(text(id::kPrinterField), "Save as PDF");
    EXPECT_EQ(state_->options.printerChosen, 1);
    ASSERT_TRUE(state_->currentQueue.has_value());
    EXPECT_EQ(state_->currentForm.cx, 210);  // A4, the system paper of the test run
    // The PDF destination keeps a 5 mm strip on every side.
    for (int margin : {133, 135, 137, 139})
        EXPECT_EQ(text(margin), "0.50 cm") << margin;

    // Cancel afterwards keeps the chosen printer and the margins as they stand.
    field(id::kLeftMargin)->setText("3");
    services_.printerChoice = [](const QStringList&) { return std::nullopt; };
    click(id::kSelectPrinter);
    ASSERT_TRUE(settle());
    EXPECT_EQ(text(id::kPrinterField), "Save as PDF");
    EXPECT_EQ(text(id::kLeftMargin), "3");
}

TEST_F(MainDialogTest, JobPropertiesNeedsAPrinterThenEditsItsOptions) {
    click(id::kJobProperties);
    ASSERT_TRUE(settle());
    ASSERT_EQ(services_.messages.size(), 1u);
    EXPECT_EQ(services_.messages[0].text, kChoosePrinterFirst);

    selectPrinterNamed("Save as PDF");
    const HCINFO formBefore = state_->currentForm;
    const std::string paperBefore(fixedText(formBefore.szFormname));
    // Picks a paper that differs from the current one whichever that is; with the same paper,
    // neither the cancel nor the OK check would prove anything.
    const char* otherPaper = paperBefore == "A5" ? "iso_a4_210x297mm" : "iso_a5_148x210mm";
    // Deliberately odd texts, among them a negative and an empty one: a cancel has to leave them
    // exactly as typed, neither checked nor reformatted.
    const QString typed[] = {"1.25", "-1", "9", ""};
    const int fields[] = {id::kTopMargin, id::kLeftMargin, id::kRightMargin, id::kBottomMargin};
    for (int i = 0; i < 4; ++i)
        field(fields[i])->setText(typed[i]);

    // Cancel (or Escape) keeps what the user typed and the device as it was, even when the
    // dialog had changed the model before it was cancelled.
    JobOptionModel seen;
    // The model is copied before it is changed, and the return value is the button: false for
    // Cancel, true for OK.
    services_.jobOptionsEdit = [&seen, otherPaper](JobOptionModel& model) {
        seen = model;
        model.find("media")->current = otherPaper;
        return false;
    };
    click(id::kJobProperties);
    ASSERT_TRUE(settle());
    // Proves that the options dialog really ran. Otherwise the "nothing changed" checks below
    // would pass without testing anything.
    EXPECT_FALSE(seen.options.empty());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(text(fields[i]), typed[i]) << fields[i];
    EXPECT_EQ(fixedText(state_->currentForm.szFormname), paperBefore);
    EXPECT_EQ(state_->currentForm.cy, formBefore.cy);
    EXPECT_EQ(state_->options.printerChosen, 1);

    // OK: the form may have changed, so the printer's minimum margins replace the fields.
    services_.jobOptionsEdit = [otherPaper](JobOptionModel& model) {
        model.find("media")->current = otherPaper;
        return true;
    };
    click(id::kJobProperties);
    ASSERT_TRUE(settle());
    EXPECT_NE(fixedText(state_->currentForm.szFormname), paperBefore);
    for (int margin : fields)
        EXPECT_EQ(text(margin), "0.50 cm") << margin;
    EXPECT_EQ(state_->options.printerChosen, 1);
}

// Uses its own state and dialog so that the profile path can point into a folder that does not
// exist. Closing saves even when nothing was changed, which is what brings up the error.
TEST_F(MainDialogTest, AProfileThatCannotBeWrittenIsReported) {
    AppState state;
    MainDialog dialog(state, services_, path("missing-folder/QUILLET.INI"));
    dialog.close();
    ASSERT_EQ(services_.messages.size(), 1u);
    EXPECT_EQ(services_.messages[0].kind, MessageKind::error);
    EXPECT_NE(services_.messages[0].text.indexOf("could not be saved"), -1);
}

// Gives the bytes unchanged, without newline conversion. A file that cannot be opened reads as an
// empty string, the same as an empty file.
std::string readAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Builds the smallest state worth saving. The queue is essential: a profile without one is not
// restored.
AppState pdfProfileState() {
    AppState state;
    state.currentQueue = makePdfQueue();
    state.options.oneSided = 1;
    state.margins = MarginTexts{"1.00 cm", "1.00 cm", "1.00 cm", "1.00 cm"};
    return state;
}

TEST_F(MainDialogTest, DamagedProfileIsKeptBeforeAnySaveAndSaidOnceInTheStatusLine) {
    // Closing saves the profile, so the dialog has to go before the test writes its own version,
    // or that version would be overwritten.
    closeDialog();
    ASSERT_TRUE(saveProfile(pdfProfileState(), profilePath()).ok());
    {
        IniProfileStore store;
        ASSERT_TRUE(store.open(profilePath()).ok());
        // One byte short of the 1124 expected, so only the options entry is unusable; the queue
        // written by saveProfile stays intact.
        store.writeData("Quillet/2", "options", std::vector<uint8_t>(1123, 1));
        ASSERT_TRUE(store.close().ok());
    }
    // Read after the store is closed, so these are the exact bytes the copy has to match.
    const std::string damaged = readAll(profilePath());
    // Someone's link under the copy's name: replaced, never written through.
    const std::string elsewhere = writeFile("elsewhere.txt", "not yours");
    std::filesystem::create_symlink(elsewhere, profilePath() + ".bad");

    open();
    EXPECT_EQ(dialog_->statusText().toStdString(),
              profilePath() +
                  " was damaged (options: wrong size (1123 bytes, not 1124)); a copy "
                  "was kept as " +
                  profilePath() + ".bad");
    EXPECT_FALSE(std::filesystem::is_symlink(profilePath() + ".bad"));
    EXPECT_EQ(readAll(profilePath() + ".bad"), damaged) << "kept before any save";
    // Had the copy been written through the link, the damaged profile would have ended up in this
    // file.
    EXPECT_EQ(readAll(elsewhere), "not yours");
    EXPECT_EQ(text(id::kPrinterField), "Save as PDF") << "the usable rest is loaded";

    closeDialog();
    EXPECT_NE(readAll(profilePath()), damaged) << "closing saves a sound profile";
    EXPECT_EQ(readAll(profilePath() + ".bad"), damaged);
    // The copy still exists at this point, so the empty status line shows that the notice depends
    // on the profile's condition and not on the copy being there.
    open();
    EXPECT_EQ(dialog_->statusText(), QString()) << "a sound profile says nothing";
}

// The two layout boxes are alternatives, and a profile with both flags at 0 would leave neither
// checked. Loading falls back to one page per sheet.
TEST_F(MainDialogTest, ProfileWithoutLayoutFlagsShowsOnePagePerSheet) {
    closeDialog();
    AppState state = pdfProfileState();
    state.options.oneSided = 0;
    state.options.twoSided = 0;
    ASSERT_TRUE(saveProfile(state, profilePath()).ok());
    open();
    EXPECT_TRUE(button(id::kOneSided)->isChecked());
    EXPECT_FALSE(button(id::kTwoSided)->isChecked());
}

// The server accepts its place at the socket but never replies. The window must open regardless,
// and a Print! pressed meanwhile is held until the wait for the printer is over, then reports why
// it failed.
TEST_F(MainDialogTest, FrozenServerNeverHoldsUpTheWindowAndPrintSaysWhy) {
    using testing::ScopedEnv;
    using testing::SilentServer;
    closeDialog();
    const std::string address = path("frozen.sock");
    SilentServer server(address);
    ASSERT_TRUE(server.ok());
    const ScopedEnv serverSetting("CUPS_SERVER", address);
    // The limit is in seconds. It keeps the test short and returns in the expected message as
    // "within 2 s".
    const ScopedEnv timeoutSetting("QUILLET_SERVER_TIMEOUT", "2");
    AppState state = pdfProfileState();
    PRQINFO3 queue;
    queue.name = "QuilletMemo";
    queue.comment = "Memo printer";
    queue.driverName = "CUPS.Generic";
    state.currentQueue = queue;
    state.fontinfo.fAttrs = makeOutlineFattrs("Courier");
    // 10 points in 16.16 fixed point. With a font and a queue in the profile, the file is the only
    // choice still to be made.
    state.fontinfo.fxPointSize = 10 * 65536;
    state.options.fontChosen = 1;
    ASSERT_TRUE(saveProfile(state, profilePath()).ok());

    open();
    // The server never answers, so a dialog that had waited for it would be past waiting.
    EXPECT_TRUE(dialog_->printerPending());
    // The comment is shown, not the queue name, and it comes from the profile since the server has
    // told nothing.
    EXPECT_EQ(text(id::kPrinterField), "Memo printer");

    // Print! meanwhile returns at once and runs when the printer has answered.
    services_.files.push_back(QString::fromStdString(writeFile("a.txt", "a\n")));
    click(id::kFileChoose);
    ASSERT_TRUE(press(id::kPrint));
    EXPECT_TRUE(dialog_->printerPending());
    EXPECT_TRUE(services_.messages.empty());
    EXPECT_TRUE(dialog_->statusText().contains("Waiting for the printer to answer"))
        << dialog_->statusText().toStdString();
    // Both conditions are needed: once the printer is no longer pending, the held Print! still has
    // its own check to run before its message appears.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog_->printerPending() && !dialog_->checkingJob(), 60000);
    ASSERT_FALSE(services_.messages.empty());
    EXPECT_NE(services_.messages.back().text.indexOf(QString::fromStdString(
                  "the print server at " + address + " did not answer within 2 s")),
              -1)
        << services_.messages.back().text.toStdString();
}

// With no print server to ask, Select Printer lists "Save as PDF" and says why it is alone.
TEST_F(MainDialogTest, SelectPrinterSaysWhenThePrintServerCannotBeReached) {
    // Nothing listens at this path, so the connection fails, unlike the frozen server above, which
    // leaves the caller waiting.
    const testing::ScopedEnv serverSetting("CUPS_SERVER", path("no-server.sock"));
    services_.printerChoice = [](const QStringList&) { return std::nullopt; };
    click(id::kSelectPrinter);
    ASSERT_TRUE(settle());
    ASSERT_EQ(services_.printerListings.size(), 1u);
    const PrinterListing& listing = services_.printerListings[0];
    EXPECT_EQ(listing.names, QStringList{"Save as PDF"});
    // -1 means that no entry of the list is the current printer.
    EXPECT_EQ(listing.current, -1);
    EXPECT_TRUE(listing.note.startsWith("Only \u201CSave as PDF\u201D is listed: the print server"))
        << listing.note.toStdString();
    EXPECT_NE(listing.note.indexOf(QString::fromStdString(path("no-server.sock"))), -1)
        << listing.note.toStdString();

    // Chosen once, it is the current entry the next time.
    selectPrinterNamed("Save as PDF");
    click(id::kSelectPrinter);
    ASSERT_TRUE(settle());
    // "Save as PDF" is the only entry, so its index is 0.
    EXPECT_EQ(services_.printerListings.back().current, 0);
}

TEST_F(MainDialogTest, InfoFieldSyntaxOpensTheSyntaxDialog) {
    click(id::kSyntaxHelp);
    EXPECT_EQ(services_.syntaxShown, 1);
}

TEST_F(MainDialogTest, StatusLineLiesBelowEveryControl) {
    const auto* status = dialog_->findChild<QLabel*>("jobStatus");
    ASSERT_NE(status, nullptr);
    // Goes through the dialog's specification rather than a fixed list, so a control added there
    // is covered without a change here.
    for (const ControlSpec& control : mainDialogSpec().controls) {
        EXPECT_FALSE(dialog_->control(control.id)->geometry().intersects(status->geometry()))
            << control.id;
    }
    // Having no overlap is not enough: a label placed outside the window would pass the loop
    // above.
    EXPECT_TRUE(QRect(QPoint(0, 0), dialog_->size()).contains(status->geometry()));
}

}  // namespace
}  // namespace quillet
