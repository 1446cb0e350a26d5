/*
 * Exercises the PDF queue from paper choice to finished file. Options are stored in a queue
 * record, a printer device is opened from that record, its current form is queried, and a job
 * device opened with that form writes the document. The fixture gives every test its own folder
 * with a source file, because the output is named after the source and lands beside it unless a
 * folder is chosen. Further tests check the turning of papers, the explicit output path and the
 * naming rule without going through a queue.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "printer/forms.h"
#include "printer/job_options.h"
#include "printer/job_properties.h"
#include "printer/orientation.h"
#include "printer/pdf_printer_device.h"
#include "printer/printer_device.h"
#include "printer/queue_list.h"
#include "printing_support.h"
#include "support/temp_folder.h"

namespace quillet {
namespace {

namespace fs = std::filesystem;

class PdfDestination : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test works with an
        // empty folder path.
        ASSERT_FALSE(temp_.path().empty());
        folder_ = temp_.path();
        source_ = folder_ / "notes.txt";
        // The unnamed stream is closed at the end of this statement, so the source is complete on
        // disk before a test uses it.
        std::ofstream(source_) << "hello\n";
    }

    // Starts from a zeroed record, so a query that fills nothing shows up as a wrong name or size
    // in the caller's checks instead of as random values.
    HCINFO currentForm(PrinterDevice& device) {
        HCINFO form{};
        queryCurrentForm(device, form);
        return form;
    }

    testing::TempFolder temp_;
    fs::path folder_;
    fs::path source_;
    std::shared_ptr<FontLibrary> fonts_ = std::make_shared<FontLibrary>();
};

TEST_F(PdfDestination, CommonPapersHaveA5mmStripChosenOneCurrent) {
    PRQINFO3 queue = makePdfQueue();
    // The options must be in the queue before the device is opened from it; the tests that change
    // options later open a new device.
    storeJobOptions(queue, {{"media", "na_legal_8.5x14in"}});
    auto device = PrinterDevice::openPrinterDevice(queue);
    const std::vector<HCINFO> forms = device->hardcopyCaps();
    ASSERT_EQ(forms.size(), 5u);
    // Left and bottom strips are exactly 5 mm. On Letter, 215.9 mm wide, the right clip belongs at
    // 215.9 - 5 = 210.9 mm, which whole millimetres cannot express, so the right and top strips
    // may measure 5 or 6.
    for (const HCINFO& f : forms) {
        // Letter and Legal are not whole millimetres: the clip rounds inwards.
        EXPECT_EQ(f.xLeftClip, 5) << f.szFormname;
        EXPECT_EQ(f.yBottomClip, 5) << f.szFormname;
        EXPECT_GE(f.cx - f.xRightClip, 5) << f.szFormname;
        EXPECT_LE(f.cx - f.xRightClip, 6) << f.szFormname;
        EXPECT_GE(f.cy - f.yTopClip, 5) << f.szFormname;
        EXPECT_LE(f.cy - f.yTopClip, 6) << f.szFormname;
    }
    const HCINFO current = currentForm(*device);
    EXPECT_EQ(fixedText(current.szFormname), "Legal");
    EXPECT_TRUE(device->unavailableReason().empty());
}

TEST_F(PdfDestination, LandscapeTurnsThePapers) {
    PRQINFO3 queue = makePdfQueue();
    storeJobOptions(queue, {{"media", "iso_a4_210x297mm"}, {"orientation-requested", "landscape"}});
    auto device = PrinterDevice::openPrinterDevice(queue);
    const HCINFO current = currentForm(*device);
    EXPECT_EQ(fixedText(current.szFormname), "A4");
    // Landscape exchanges A4's 210 x 297 mm. The clips are positions on the turned sheet, not
    // strip widths: 297 - 5 = 292 and 210 - 5 = 205.
    EXPECT_EQ(current.cx, 297);
    EXPECT_EQ(current.cy, 210);
    EXPECT_EQ(current.xRightClip, 292);  // the 5 mm strip on every side
    EXPECT_EQ(current.yTopClip, 205);
    const Expected<JobOptionModel> built = buildJobOptionModel(queue);
    ASSERT_TRUE(built.ok()) << built.error();
    const JobOptionModel& model = *built;
    const auto orientation =
        std::find_if(model.options.begin(), model.options.end(),
                     [](const JobOptionEntry& e) { return e.name == "orientation-requested"; });
    // Must be fatal, since the next lines dereference the iterator. The stored choice changes only
    // the current value; the default stays portrait.
    ASSERT_NE(orientation, model.options.end());
    EXPECT_EQ(orientation->current, "landscape");
    EXPECT_EQ(orientation->defaultValue, "portrait");
}

TEST(Orientation, TurningExchangesSizesAndMovesEachMarginAQuarterRound) {
    // Sizes are in hundredths of a millimetre, and the four margins stand in the order left,
    // bottom, right, top. They all differ, so a margin moved to the wrong side cannot pass
    // unnoticed.
    const MediaSize a4{"a4", "A4", 21000, 29700, 100, 200, 300, 400};
    const MediaSize turned = turnedMedia(a4);
    EXPECT_EQ(turned.width, 29700);
    EXPECT_EQ(turned.length, 21000);
    EXPECT_EQ(turned.left, 200);    // the sheet's bottom
    EXPECT_EQ(turned.bottom, 300);  // the sheet's right
    EXPECT_EQ(turned.right, 400);   // the sheet's top
    EXPECT_EQ(turned.top, 100);     // the sheet's left
    EXPECT_EQ(turned.keyword, "a4");
    const MediaSize back = turnedMedia(turned);
    EXPECT_EQ(back.width, 21000);
    // Two quarter turns bring the size back but not the margins: the sheet's right margin of 300
    // moves to the bottom, then to the left.
    EXPECT_EQ(back.left, 300) << "twice turned is upside down";
    EXPECT_EQ(orientedMedia({a4}, false)[0].width, 21000);
    EXPECT_EQ(orientedMedia({a4}, true)[0].width, 29700);
    EXPECT_TRUE(landscapeRequested({{"orientation-requested", "landscape"}}));
    EXPECT_FALSE(landscapeRequested({{"orientation-requested", "portrait"}}));
    EXPECT_FALSE(landscapeRequested({}));
}

TEST_F(PdfDestination, MinimumMarginsAreHalfACentimetreOnEverySide) {
    PRQINFO3 queue = makePdfQueue();
    storeJobOptions(queue, {{"media", "iso_a4_210x297mm"}});
    auto device = PrinterDevice::openPrinterDevice(queue);
    const HCINFO a4 = currentForm(*device);
    EXPECT_EQ(fixedText(a4.szFormname), "A4");
    // The texts come from the form's clips, so the 5 mm strip has to read as 0.50 cm on all four
    // sides.
    EXPECT_EQ(showPrinterMargins(a4),
              (MarginFieldTexts{"0.50 cm", "0.50 cm", "0.50 cm", "0.50 cm"}));
}

TEST_F(PdfDestination, WritesBesideTheSourceAndNeverOverwrites) {
    auto device = PrinterDevice::openPrinterDevice(makePdfQueue());
    const HCINFO form = currentForm(*device);
    // Occupies the plain name, so the first job has to move on to notes-1.pdf. That file then
    // stays in the folder and pushes the second job to notes-2.pdf.
    std::ofstream(folder_ / "notes.pdf") << "an older document";

    for (const char* expected : {"notes-1.pdf", "notes-2.pdf"}) {
        auto opened = device->openJobDevice(form, fonts_, "Quillet/2", source_.string());
        ASSERT_TRUE(opened.ok()) << opened.error();
        // Takes ownership out of the result; from here on the job lives and ends with this
        // pointer, once per round.
        std::unique_ptr<PrintDevice> job = std::move(*opened);
        const Expected<SpoolReceipt> result = testing::printOnePage(*job, U"Beside the notes");
        ASSERT_TRUE(result.ok()) << result.error();
        EXPECT_EQ(fs::path(result->outputPath).filename(), expected);
        EXPECT_NE(testing::pdfText(result->outputPath).find("Beside the notes"), std::string::npos);
    }
    std::ifstream older(folder_ / "notes.pdf");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(older), {}), "an older document");
}

TEST_F(PdfDestination, ChosenFolderAndItsFailures) {
    PRQINFO3 queue = makePdfQueue();
    const fs::path chosen = folder_ / "chosen";
    fs::create_directories(chosen);
    storeJobOptions(queue, {{std::string(kOutputFolderOption), chosen.string()}});
    auto device = PrinterDevice::openPrinterDevice(queue);
    auto opened =
        device->openJobDevice(currentForm(*device), fonts_, "Quillet/2", source_.string());
    ASSERT_TRUE(opened.ok()) << opened.error();
    std::unique_ptr<PrintDevice> job = std::move(*opened);
    const Expected<SpoolReceipt> result = testing::printOnePage(*job, U"In the chosen folder");
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(fs::path(result->outputPath), chosen / "notes.pdf");

    // The folder named here is never created. Opening the job must fail and name the folder in its
    // error, rather than fall back to the source's folder.
    storeJobOptions(queue, {{std::string(kOutputFolderOption), (folder_ / "missing").string()}});
    device = PrinterDevice::openPrinterDevice(queue);
    const auto refused =
        device->openJobDevice(currentForm(*device), fonts_, "Quillet/2", source_.string());
    EXPECT_FALSE(refused.ok());
    EXPECT_NE(refused.error().find("missing"), std::string::npos) << refused.error();
}

TEST_F(PdfDestination, AbortedDocumentLeavesNoFile) {
    auto device = PrinterDevice::openPrinterDevice(makePdfQueue());
    auto opened = device->openJobDevice(currentForm(*device), fonts_, "AutoSize", source_.string());
    ASSERT_TRUE(opened.ok()) << opened.error();
    std::unique_ptr<PrintDevice> job = std::move(*opened);
    // Sets up font, character set and box and places a string, so the abort has real page content
    // to discard.
    job->startDocument("AutoSize");
    job->createLogFont(1, makeOutlineFattrs("Helvetica"));
    job->setCharSet(1);
    job->setCharBox({charBoxForPoints(10), charBoxForPoints(10)});
    job->charStringAt({0, 0}, U"measured, never printed");
    job->abortDocument();
    // Destroys the job before looking, so a file written by its destructor would be caught as
    // well.
    job.reset();
    EXPECT_FALSE(fs::exists(folder_ / "notes.pdf"));
}

TEST_F(PdfDestination, ExplicitOutputPathOverwritesOnlyWhenAsked) {
    const fs::path target = folder_ / "out.pdf";
    std::ofstream(target) << "old";
    // The printer device is a temporary that lasts until the end of this statement. That is
    // enough, because the form is returned by value.
    HCINFO form = currentForm(*PrinterDevice::openPrinterDevice(makePdfQueue()));

    // The fourth argument permits overwriting. Without it an existing target is an error that says
    // so; with it the same path is accepted and gets the new page.
    const auto kept = openPdfFileDevice(form, fonts_, target.string(), false, "t");
    EXPECT_FALSE(kept.ok());
    EXPECT_NE(kept.error().find("exists"), std::string::npos) << kept.error();

    auto opened = openPdfFileDevice(form, fonts_, target.string(), true, "t");
    ASSERT_TRUE(opened.ok()) << opened.error();
    std::unique_ptr<PrintDevice> job = std::move(*opened);
    const Expected<SpoolReceipt> result = testing::printOnePage(*job, U"Replaced");
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_NE(testing::pdfText(target).find("Replaced"), std::string::npos);

    // Permission to overwrite does not create folders: "no" does not exist, so opening fails with
    // a message.
    const auto noFolder =
        openPdfFileDevice(form, fonts_, (folder_ / "no" / "x.pdf").string(), true, "t");
    EXPECT_FALSE(noFolder.ok());
    EXPECT_FALSE(noFolder.error().empty());
}

TEST(PdfOutputPath, NamedAfterTheSourceElseTheDocument) {
    struct Case {
        const char* source;
        const char* expected;
    };
    // Only the last extension gives way to .pdf, and a leading dot does not start an extension:
    // "archive.tar.gz" becomes "archive.tar.pdf", but ".profile" becomes ".profile.pdf".
    const Case cases[] = {
        {"", "Quillet-2.pdf"},  // no source: the document name, without its slash
        {"/x/read.me.txt", "read.me.pdf"},
        {"/x/sub/notes.txt", "notes.pdf"},  // the folder given, not the source's
        {"Makefile", "Makefile.pdf"},       // no extension
        {"/x/.profile", ".profile.pdf"},    // a dot-file keeps its whole name
        {"/x/.hidden.txt", ".hidden.pdf"},
        {"/x/archive.tar.gz", "archive.tar.pdf"},
    };
    // The folder starts empty and the expected names all differ, so no row can run into a numbered
    // name.
    const testing::TempFolder folder;
    for (const Case& c : cases) {
        const Expected<std::string> path =
            choosePdfOutputPath(folder.path().string(), c.source, "Quillet/2");
        ASSERT_TRUE(path.ok()) << c.source << ": " << path.error();
        EXPECT_EQ(fs::path(*path), folder.path() / c.expected) << c.source;
    }
}

}  // namespace
}  // namespace quillet
