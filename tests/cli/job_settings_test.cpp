/*
 * Checks, without printing anything, how the settings of a job come together. settingsFrom builds
 * them from a stored profile, or from built-in defaults when given a null pointer.
 * applyCommandLine then changes them in place, while marginsFor combines them with the margin
 * overrides and the paper form. The last two tests cover the choice of queue, which weighs the
 * command line, the profile's stored queue and the list of known queues.
 */
#include "cli/job_settings.h"

#include <gtest/gtest.h>

#include "cli/destination.h"
#include "print/job_request.h"
#include "printer/queue_list.h"

namespace quillet {
namespace {

// A4 printable from (5, 6) to (204, 290) mm.
HCINFO a4() {
    // The last four numbers are the edges of the printable area, measured from the lower left
    // corner. The unprintable strips are thus 5 mm left, 6 mm below, 210 - 204 = 6 mm right and
    // 297 - 290 = 7 mm on top.
    return makeForm("A4", 210, 297, 5, 6, 204, 290);
}

TEST(JobSettings, WithoutProfileThePrinterMinimumMarginsApplyUnlessGiven) {
    const PrintSettings settings = settingsFrom(nullptr);
    // The texts run top, left, right, bottom: the 7 mm strip on top gives "0.70 cm" and the 5 mm
    // one on the left "0.50 cm".
    EXPECT_EQ(marginsFor(settings, {}, a4()),
              (MarginTexts{"0.70 cm", "0.50 cm", "0.60 cm", "0.60 cm"}));
    MarginOverrides overrides;
    overrides.left = 2.5;
    EXPECT_EQ(marginsFor(settings, overrides, a4()),
              (MarginTexts{"0.70 cm", "2.50 cm", "0.60 cm", "0.60 cm"}));
}

TEST(JobSettings, ListingDefaultsWithoutAProfileAndFromAProfile) {
    EXPECT_EQ(
        settingsFrom(nullptr).job.listing,
        (ListingOptions{8, true, "", "auto", TerminalColours::off, true, LineDirection::fromText}));
    AppState profile;
    EXPECT_EQ(settingsFrom(&profile).job.listing, ListingOptions{}) << "a profile keeps its values";
    profile.listing = ListingOptions{4, false, "", "CP850"};
    PrintSettings settings = settingsFrom(&profile);
    EXPECT_EQ(settings.job.listing, (ListingOptions{4, false, "", "CP850"}));

    // The settings still hold the profile's values here, so each one given must replace its own:
    // width 4 becomes 2, and "lines" is stored as an empty encoding in place of CP850.
    const CliParse cli = parseCommandLine(
        {"--tab-width", "2", "--form-feed", "--pages", "2-", "--encoding", "lines", "a"});
    ASSERT_TRUE(cli.options) << cli.error;
    ASSERT_TRUE(applyCommandLine(*cli.options, settings).ok());
    EXPECT_EQ(settings.job.listing, (ListingOptions{2, true, "2-", ""}));
}

TEST(JobSettings, ProfileMarginsAreKeptAsTypedUnlessGiven) {
    AppState profile;
    // The decimal comma must come back untouched; just the overridden bottom, 0.25, is formatted
    // anew.
    profile.margins = MarginTexts{"1 cm", "2,5 cm", "3.00 cm", "4.00 cm"};
    const PrintSettings settings = settingsFrom(&profile);
    MarginOverrides overrides;
    overrides.bottom = 0.25;
    EXPECT_EQ(marginsFor(settings, overrides, a4()),
              (MarginTexts{"1 cm", "2,5 cm", "3.00 cm", "0.25 cm"}));
}

TEST(JobSettings, ProfileWithoutSizeOrFaceStillPrints) {
    AppState profile;  // as saved before any font or size was chosen
    const PrintSettings settings = settingsFrom(&profile);
    // Sizes are fixed-point numbers with 65536 to the point.
    EXPECT_EQ(settings.job.font.pointSize, kDefaultPointSize * 65536);
    EXPECT_EQ(fixedText(settings.job.font.attrs.szFacename), kDefaultFace);
    EXPECT_TRUE(settings.job.layout.oneSided) << "neither layout stored: one page per sheet";
}

TEST(JobSettings, CommandLineSwitchesOptionsOnAndSetsFontAndFields) {
    PrintSettings settings = settingsFrom(nullptr);
    CliOptions cli;
    cli.oneSided = false;
    cli.lineNumbers = cli.wrapLines = cli.shadeTitle = cli.alternateMargins = true;
    cli.bottomSpec = "c{%p}";
    cli.face = "Helvetica Bold";
    cli.points = 7;
    ASSERT_TRUE(applyCommandLine(cli, settings).ok());
    const JobLayout& o = settings.job.layout;
    EXPECT_FALSE(o.oneSided);
    EXPECT_TRUE(o.lineNumbers && o.wrapLines && o.shadeTitle && o.alternateMargins);
    EXPECT_TRUE(o.bottomEnabled);
    EXPECT_EQ(o.bottomSpec, "c{%p}");
    EXPECT_EQ(o.titleSpec, kDefaultTitleSpec);
    EXPECT_EQ(fixedText(settings.job.font.attrs.szFacename), "Helvetica Bold");
    EXPECT_EQ(settings.job.font.pointSize, 7 * 65536);

    // Both texts are too long, but they fare differently: the face of 40 characters makes the call
    // fail, while the title of 300 is cut to 255 and stored all the same. A failed call can
    // therefore leave the settings changed.
    cli.titleSpec = std::string(300, 't');
    cli.face = std::string(40, 'F');
    const Status refused = applyCommandLine(cli, settings);
    EXPECT_FALSE(refused.ok());
    EXPECT_NE(refused.error().find("at most 31 characters"), std::string::npos);
    EXPECT_EQ(settings.job.layout.titleSpec, std::string(255, 't')) << "cut as the record holds it";
}

PRQINFO3 cupsQueue(const std::string& name, const std::string& comment) {
    PRQINFO3 queue;
    queue.name = name;
    queue.comment = comment;
    queue.driverName = kCupsDriverToken;
    return queue;
}

TEST(Destination, QueueChoiceFollowsCommandLineThenProfile) {
    const PRQINFO3 storedMemo = cupsQueue("Memo", "stored copy");
    // Memo is both stored and known, with different comments, so the comment of the result tells
    // which copy was chosen.
    const std::vector<PRQINFO3> known = {cupsQueue("Memo", "server copy"),
                                         cupsQueue("Office", "Office printer"), makePdfQueue()};
    struct Case {
        const char* what;
        // An empty optional means that the option was not given or, for stored, that there is no
        // profile queue.
        std::optional<std::string> printer;
        std::optional<std::string> output;
        std::optional<PRQINFO3> stored;
        std::string expectedName;
        std::string expectedComment;
    };
    // Names match without regard to case: "memo" finds the stored Memo and keeps that copy, while
    // "MEMO" without a profile finds the server's.
    const Case cases[] = {
        {"nothing at all", {}, {}, {}, kPdfQueueName, kPdfQueueComment},
        {"the profile's queue", {}, {}, storedMemo, "Memo", "stored copy"},
        {"-o wins over the profile", {}, "x.pdf", storedMemo, kPdfQueueName, kPdfQueueComment},
        {"-d PDF", "PDF", {}, storedMemo, kPdfQueueName, kPdfQueueComment},
        {"-d pdf (no case)", "pdf", {}, storedMemo, kPdfQueueName, kPdfQueueComment},
        {"-d Pdf with -o", "Pdf", "x.pdf", storedMemo, kPdfQueueName, kPdfQueueComment},
        {"-d another queue", "Office", {}, storedMemo, "Office", "Office printer"},
        {"-d the stored queue keeps its options", "memo", {}, storedMemo, "Memo", "stored copy"},
        {"-d without a profile", "MEMO", {}, {}, "Memo", "server copy"},
    };
    for (const Case& c : cases) {
        CliOptions cli;
        cli.printer = c.printer;
        cli.outputPath = c.output;
        const Expected<PRQINFO3> chosen = chooseQueue(cli, c.stored, known);
        ASSERT_TRUE(chosen.ok()) << c.what << ": " << chosen.error();
        EXPECT_EQ(chosen->name, c.expectedName) << c.what;
        EXPECT_EQ(chosen->comment, c.expectedComment) << c.what;
    }
}

TEST(Destination, UnknownQueueIsNamedInTheError) {
    CliOptions cli;
    cli.printer = "Nowhere";
    // The PDF queue is known here, yet a name that matches nothing must fail and not fall back to
    // it.
    const Expected<PRQINFO3> chosen = chooseQueue(cli, std::nullopt, {makePdfQueue()});
    EXPECT_FALSE(chosen.ok());
    EXPECT_NE(chosen.error().find("\"Nowhere\""), std::string::npos) << chosen.error();
}

}  // namespace
}  // namespace quillet
