// The dialogs in German: run by CTest with a German locale (app_german_dialog), every text
// the user sees comes from the German catalogues, none is left in English. With
// QUILLET_SHOT_FOLDER set, each window is also saved there as a picture.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QTest>
#include <QXmlStreamReader>
#include <fstream>
#include <set>
#include <sstream>

#include "app/command_rules.h"
#include "app/job_properties_dialog.h"
#include "app/listing_options_dialog.h"
#include "app/main_dialog.h"
#include "app/qt_dialog_services.h"
#include "base/translation.h"
#include "fake_dialog_services.h"
#include "printer/pdf_printer_device.h"
#include "records/app_state.h"
#include "records/listing_descriptors.h"

namespace quillet {
namespace {

// The English texts whose German differs, from both catalogues' sources: none of them may be
// seen in a German window.
std::set<QString> englishTexts() {
    // Gathers texts from the Qt catalogue's XML first and the gettext catalogue second. The
    // gettext half compares against the running program's translations, so the German catalogue
    // must be loaded before this is called.
    std::set<QString> texts;
    QFile ts(QStringLiteral(QUILLET_SOURCE_DIR "/translations/quillet_de.ts"));
    EXPECT_TRUE(ts.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&ts);
    QString source;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // In a .ts message the source stands before its translation, so source still holds the
        // matching English text when the translation is read. A text that reads the same in both
        // languages is left out, as seeing it in a German window is correct.
        if (xml.name() == QStringLiteral("source"))
            source = xml.readElementText();
        else if (xml.name() == QStringLiteral("translation") && xml.readElementText() != source)
            texts.insert(source);
    }
    // The gettext catalogue's one-line texts (labels and choices) through the catalogue.
    std::ifstream po(QUILLET_SOURCE_DIR "/po/de.po");
    // An entry that starts with msgid "" has only 8 characters and is skipped: that is the
    // catalogue's header or a text continued on the following lines.
    for (std::string line; std::getline(po, line);) {
        if (!line.starts_with("msgid \"") || line.size() < 9)
            continue;
        // Seven characters precede the text and one quote follows it: msgid "Sides" has 13
        // characters, so 13 - 8 = 5 are taken from position 7, giving Sides.
        const std::string english = line.substr(7, line.size() - 8);
        // A text with a backslash is still in its escaped form here and would not equal what a
        // window shows, so it is passed over.
        if (english.find('\\') == std::string::npos && english != _(english.c_str()))
            texts.insert(QString::fromStdString(english));
    }
    return texts;
}

// Every text a window shows: labels, buttons, group titles, list entries, its title.
std::vector<QString> shownTexts(QWidget& window) {
    std::vector<QString> texts{window.windowTitle()};
    // The search goes through all levels of children and takes hidden widgets too, so a text need
    // not be visible at the moment to be checked.
    for (QWidget* child : window.findChildren<QWidget*>()) {
        if (auto* label = qobject_cast<QLabel*>(child))
            texts.push_back(label->text());
        else if (auto* button = qobject_cast<QAbstractButton*>(child))
            texts.push_back(button->text());
        else if (auto* group = qobject_cast<QGroupBox*>(child))
            texts.push_back(group->title());
        else if (auto* list = qobject_cast<QComboBox*>(child)) {
            // Each entry counts, not just the current one, since the user sees the others on
            // opening the list.
            for (int i = 0; i < list->count(); ++i)
                texts.push_back(list->itemText(i));
        }
    }
    return texts;
}

// Does nothing unless QUILLET_SHOT_FOLDER is set. The folder has to exist already, as saving does
// not create it; a picture that cannot be written does not fail the test.
void keepPicture(QWidget& window, const char* name) {
    const QByteArray folder = qgetenv("QUILLET_SHOT_FOLDER");
    if (folder.isEmpty())
        return;
    window.grab().save(QString::fromUtf8(folder) + '/' + QString::fromUtf8(name) + ".png");
}

// Runs the test bodies only with German in effect: SetUp skips without the environment variable
// and fails if the locale or either catalogue is not in place. The tests then open one window each
// and compare its texts with english_, apart from the last, which compares built strings directly.
class GermanDialog : public testing::Test {
protected:
    void SetUp() override {
        if (!qEnvironmentVariableIsSet("QUILLET_TEST_TRANSLATIONS"))
            GTEST_SKIP()
                << "runs with a German locale and the catalogues loaded (app_german_dialog)";
        ASSERT_EQ(QLocale().language(), QLocale::German);
        // One known text is tried from each catalogue, Qt's here and gettext's below, because they
        // load separately and either could be missing alone.
        ASSERT_NE(QCoreApplication::translate("quillet::Dialog", "File:"), "File:")
            << "the dialog's catalogue is not loaded";
        ASSERT_STRNE(_("Sides"), "Sides") << "the message catalogue is not loaded";
        // Has to come after the gettext check: with that catalogue missing, _() would return each
        // text unchanged and none of its texts would enter the set.
        english_ = englishTexts();
        // A nearly empty set would let every window pass, so a source file that could not be read
        // must stop the test here.
        ASSERT_GT(english_.size(), 100u);
    }

    // Checks the window's texts; at least `least` of them must be non-empty.
    void expectGerman(QWidget& window, std::size_t least) {
        // Counts the non-empty texts so that a window which shows little or nothing cannot pass
        // merely for lack of English.
        std::size_t shown = 0;
        for (const QString& text : shownTexts(window)) {
            if (text.trimmed().isEmpty())
                continue;
            ++shown;
            EXPECT_FALSE(english_.contains(text)) << "left in English: " << text.toStdString();
        }
        EXPECT_GE(shown, least);
    }

    std::set<QString> english_;
};

TEST_F(GermanDialog, MainDialogHasNoEnglishText) {
    AppState state;
    FakeDialogServices services;
    // The INI path lies in a folder that is not expected to exist, so the dialog does not depend
    // on a user's stored settings.
    MainDialog dialog(state, services, "/nonexistent/QUILLET.INI");
    dialog.show();
    // Runs the event loop briefly so that the window is laid out and painted before its texts are
    // read and its picture taken.
    QTest::qWait(50);
    expectGerman(dialog, 30);
    keepPicture(dialog, "main");
}

TEST_F(GermanDialog, MoreOptionsHasNoEnglishText) {
    ListingOptions listing;
    HighlightOptions highlight;
    int32_t sheets = 50;
    ListingOptionsDialog dialog(listing, nullptr, &sheets, &highlight);
    dialog.show();
    QTest::qWait(50);
    expectGerman(dialog, 12);
    // Every row's label and choices are in the catalogue, a row added later too: gettext
    // hands back the text it was given only for one it lacks (a translation that reads the
    // same, "UTF-8", comes from the catalogue).
    const auto inCatalogue = [](const char* english) {
        return static_cast<const void*>(_(english)) != static_cast<const void*>(english);
    };
    // Goes through the descriptor table itself rather than the widgets, so a missing translation
    // is reported by the option's name or label.
    for (const ListingDescriptor& option : listingDescriptors()) {
        if (option.group == ListingGroup::commandLine)
            continue;  // no row
        EXPECT_TRUE(inCatalogue(option.control.label)) << option.control.label;
        for (const ListingChoice& choice : option.control.choices)
            EXPECT_TRUE(inCatalogue(choice.label)) << option.name << ": " << choice.label;
    }
    keepPicture(dialog, "more-options");
}

TEST_F(GermanDialog, JobPropertiesHaveNoEnglishText) {
    // The model is filled by hand with three forms of entry: one with a list of choices, one with
    // a number range and one with only a current value. The labels are given in English on
    // purpose, as the dialog has to translate them when it shows them.
    JobOptionModel model;
    model.deviceName = "Memo";
    JobOptionEntry sides;
    sides.name = "sides";
    sides.label = "Sides";
    // Each pair holds the stored value first and the label second; current below names the stored
    // value, "one-sided", not the label.
    sides.choices = {{"one-sided", "One-sided"}, {"two-sided-long-edge", "Two-sided (long edge)"}};
    sides.current = "one-sided";
    JobOptionEntry copies;
    copies.name = "copies";
    copies.label = "Copies";
    copies.range = std::pair{1, 99};
    copies.current = "1";
    JobOptionEntry folder;
    folder.name = kOutputFolderOption;
    folder.label = "Output folder";
    folder.current = "/tmp";
    model.options = {sides, copies, folder};
    JobPropertiesDialog dialog(model, nullptr);
    dialog.show();
    QTest::qWait(50);
    expectGerman(dialog, 8);
    keepPicture(dialog, "job-properties");
}

TEST_F(GermanDialog, AQuestionHasNoEnglishText) {
    QWidget owner;
    owner.resize(600, 300);
    owner.show();
    QtDialogServices services;
    // The texts are translated before the call, as the service receives finished strings. The
    // answer is ignored because only the box's appearance matters here.
    services.askQuestion(&owner, MainDialog::tr("Binary file"),
                         MainDialog::tr("%1 looks like a binary file, not text. Print it anyway?")
                             .arg(QStringLiteral("a.out")),
                         MainDialog::tr("Print"), MainDialog::tr("Cancel"), [](bool) {});
    QMessageBox* box = nullptr;
    // The box may appear only after the event loop has run, so the search repeats for up to two
    // seconds and leaves its result in box for the ASSERT below.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return (box = owner.findChild<QMessageBox*>()) != nullptr; }, 2000));
    ASSERT_NE(box, nullptr);
    QTest::qWait(50);
    // The question and its two buttons make up the three texts required.
    expectGerman(*box, 3);
    keepPicture(*box, "question");
    // Closes the box while its owner and the services still exist; both are locals that end with
    // the test.
    box->reject();
}

// The status line's and the questions' texts, which the engine's rules build, in German.
TEST_F(GermanDialog, StatusTextsAreGerman) {
    // Five pages on three sheets: the two counts differ, so the expected text names both, along
    // with job 9.
    JobReport sheets;
    sheets.pageCount = sheets.pagesPrinted = 5;
    sheets.sheetsPrinted = 3;
    sheets.spool.jobId = 9;
    // Three pages on three sheets, so no sheet count is expected. The output path replaces the
    // printer's name in the text, and the 37 cut lines add a second sentence.
    JobReport cut;
    cut.pageCount = cut.pagesPrinted = cut.sheetsPrinted = 3;
    cut.cutLines = 37;
    cut.spool.outputPath = "/t/a.pdf";
    // Stopped after 37 of 140 pages; the expected text gives only the 37.
    JobReport stopped;
    stopped.pageCount = 140;
    stopped.pagesPrinted = 37;
    // Options set away from plain values so that the summary has something to list: a page range,
    // a tab width, and encoding and highlighting left to detection.
    ListingOptions listing;
    listing.pages = "3-5";
    listing.tabWidth = 4;
    listing.encoding = kEncodingAuto;
    HighlightOptions highlight;
    highlight.language = kHighlightAuto;
    highlight.style = HighlightStyle::mono;
    // The texts are built while the table is initialised, from the reports and options above.
    // german is the full text expected, english only a fragment of the untranslated one.
    const struct {
        std::string shown;
        const char* german;
        const char* english;
    } cases[] = {
        {progressText({JobProgress::Phase::printing, 12, 140, 70}),
         "Drucke Seite 12 von 140 (70 Blätter)", "Printing page"},
        {progressText({JobProgress::Phase::counting, 7, 0}), "Seiten zählen: 7", "Counting"},
        {bigJobQuestion(2248), "Das druckt 2,248 Blätter. Drucken?", "This prints"},
        {jobDoneText(JobResult(sheets), "Memo"),
         "5 Seiten (3 Blätter) an Memo gesendet (Auftrag 9)", "Sent"},
        {jobDoneText(JobResult(cut), "Memo"),
         "3 Seiten in /t/a.pdf gespeichert. 37 Zeilen wurden am rechten Rand abgeschnitten "
         "(Zeilen umbrechen ist aus)",
         "were cut"},
        {jobDoneText(JobResult::cancelledWith(stopped), "Memo"), "Abgebrochen nach Seite 37",
         "Cancelled"},
        {listingSummary(listing, highlight),
         "Weitere Optionen: Seiten 3-5, Tabulatoren alle 4 Spalten, Kodierung erkannt, "
         "Hervorhebung erkannt (schwarz)",
         "tabs every"},
        {autoSizeHint(4),
         "AutoGröße wählte 4 Punkte: schwer lesbar; besser Zeilen umbrechen oder eine Seite pro "
         "Blatt",
         "hard to read"},
        {_(kChooseFileFirst), "Sie müssen zuerst eine Datei wählen!", "You have to"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.shown, c.german);
        // Reports the English wording by itself, so a failure shows whether the translation is
        // missing or merely worded differently.
        EXPECT_EQ(c.shown.find(c.english), std::string::npos) << c.shown;
    }
}

}  // namespace
}  // namespace quillet
