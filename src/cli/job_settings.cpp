/*
 * Turns a loaded profile and the command line into the records a print job runs on. settingsFrom
 * builds the base and applyCommandLine writes the given options over it. Once the printer's form
 * is known, marginsFor picks the margin texts and storedMarginProblem tests those that were not
 * overridden. makeSnapshot then combines settings, margins and one file's path into a job, and can
 * be repeated for each file because it takes the settings as const. Problems come back as text or
 * a Status, and nothing is printed here.
 */
#include "cli/job_settings.h"

#include "base/decimal_text.h"
#include "printer/forms.h"

namespace quillet {
namespace {

// Font sizes are 16.16 fixed point, so 10 points are stored as 655360.
constexpr int32_t kOnePoint = 65536;

// A profile stores the whole options record, with whatever name, date and page counts it held when
// saved. Clearing them keeps those leftovers out of the new job; makeSnapshot fills in the file
// name later.
void clearWorkingValues(OptionsRecord& options) {
    setFixedText(options.fileName, "");
    setFixedText(options.dateText, "");
    setFixedText(options.timeText, "");
    setFixedText(options.pageNumberText, "");
    setFixedText(options.pageCountText, "");
    setFixedText(options.lineBuffer, "");
    options.pageNumber = 0;
    options.pageCount = 0;
    options.carryPending = 0;
    options.printButton = options.autoSizeButton = options.mainDialog = 0;
}

// Only the low 16 bits of a stored button state count, as in the dialog.
bool layoutTicked(int32_t value) {
    // 0x10000 therefore counts as not ticked, and 0x10001 as ticked.
    return (value & 0xFFFF) != 0;
}

// An empty text is blank too, since the search finds nothing in it.
bool blank(const std::string& text) {
    return text.find_first_not_of(" \t") == std::string::npos;
}

PrintSettings firstStartSettings() {
    PrintSettings settings;
    settings.options.oneSided = 1;
    setFixedText(settings.options.titleSpec, kDefaultTitleSpec);
    settings.fontinfo.fAttrs = makeOutlineFattrs(kDefaultFace);
    settings.fontinfo.fxPointSize = kDefaultPointSize * kOnePoint;
    settings.listing.tabWidth = kTabWidthUsual;
    settings.listing.formFeedBreaks = true;
    settings.listing.encoding = kEncodingAuto;
    return settings;
}

}  // namespace

PrintSettings settingsFrom(const AppState* profile) {
    // Without a profile, margins stays absent, which marginsFor reads as "use the printer's
    // minimum".
    PrintSettings settings = profile ? PrintSettings{} : firstStartSettings();
    if (profile) {
        settings.options = profile->options;
        settings.fontinfo = profile->fontinfo;
        settings.margins = profile->margins;
        settings.listing = profile->listing;
        settings.highlight = profile->highlight;
        // A profile saved before any size was set holds 0 points, which prints nothing.
        if (settings.fontinfo.fxPointSize < kOnePoint) {
            settings.fontinfo.fxPointSize = kDefaultPointSize * kOnePoint;
        }
        // The whole FATTRS is replaced, not just the name; the size is kept apart in fxPointSize
        // and stays as set above.
        if (fixedText(settings.fontinfo.fAttrs.szFacename).empty()) {
            settings.fontinfo.fAttrs = makeOutlineFattrs(kDefaultFace);
        }
        // A profile saved before any Print! holds neither layout; the dialog then shows one
        // page per sheet, and so does the command line.
        if (!layoutTicked(settings.options.oneSided) && !layoutTicked(settings.options.twoSided)) {
            settings.options.oneSided = 1;
            settings.options.twoSided = 0;
        }
    }
    clearWorkingValues(settings.options);
    return settings;
}

// Returns an empty string on success. A refused face leaves the options before it already applied,
// so the settings should be dropped after an error.
std::string applyCommandLine(const CliOptions& cli, PrintSettings& settings) {
    OptionsRecord& o = settings.options;
    // Both flags are written together so that a layout from the profile cannot stay ticked beside
    // the one asked for.
    if (cli.oneSided) {
        o.oneSided = *cli.oneSided ? 1 : 0;
        o.twoSided = *cli.oneSided ? 0 : 1;
    }
    // This flag and the three after it can only be switched on here; when one is not given, the
    // profile's value stands.
    if (cli.lineNumbers)
        o.lineNumbers = 1;
    if (cli.wrapLines)
        o.wrapLines = 1;
    if (cli.shadeTitle)
        o.shadeTitle = 1;
    if (cli.alternateMargins)
        o.alternateMargins = 1;
    if (cli.titleSpec)
        setFixedText(o.titleSpec, *cli.titleSpec);
    if (cli.bottomSpec) {
        setFixedText(o.bottomSpec, *cli.bottomSpec);
        o.bottomEnabled = 1;
    }
    if (cli.face) {
        // The last byte of szFacename is for the terminating zero, so a name as long as the array
        // is already too long.
        if (cli.face->size() >= sizeof(FATTRS::szFacename)) {
            return "--font \"" + *cli.face + "\": a face name holds at most " +
                   std::to_string(sizeof(FATTRS::szFacename) - 1) + " characters";
        }
        settings.fontinfo.fAttrs = makeOutlineFattrs(cli.face->c_str());
        settings.fontinfo.familyName = *cli.face;
    }
    // A size of 12 becomes 786432.
    if (cli.points)
        settings.fontinfo.fxPointSize = *cli.points * kOnePoint;
    if (cli.tabWidth)
        settings.listing.tabWidth = *cli.tabWidth;
    if (cli.formFeed)
        settings.listing.formFeedBreaks = true;
    if (cli.pages)
        settings.listing.pages = *cli.pages;
    if (cli.encoding)
        settings.listing.encoding = *cli.encoding;
    if (cli.highlight)
        settings.highlight.language = *cli.highlight;
    if (cli.highlightStyle)
        settings.highlight.style = *cli.highlightStyle;
    return {};
}

std::string marginText(double centimetres) {
    return fixedDecimal(centimetres, 2) + " cm";
}

// Three layers, the later one winning: printer minimum, profile text, command line. With a minimum
// of 0.50 cm, a stored left margin of "2 cm" and --left 3, the result is "3.00 cm"; a stored text
// of only spaces would leave the minimum in place.
MarginTexts marginsFor(const PrintSettings& settings, const MarginOverrides& overrides,
                       const HCINFO& form) {
    const MarginFieldTexts minimum = showPrinterMargins(form);
    MarginTexts margins{minimum.top, minimum.left, minimum.right, minimum.bottom};
    // A margin the profile leaves empty or lacks is the printer's minimum, as at first start.
    if (settings.margins) {
        const MarginTexts& stored = *settings.margins;
        for (auto side :
             {&MarginTexts::top, &MarginTexts::left, &MarginTexts::right, &MarginTexts::bottom}) {
            if (!blank(stored.*side))
                margins.*side = stored.*side;
        }
    }
    if (overrides.top)
        margins.top = marginText(*overrides.top);
    if (overrides.left)
        margins.left = marginText(*overrides.left);
    if (overrides.right)
        margins.right = marginText(*overrides.right);
    if (overrides.bottom)
        margins.bottom = marginText(*overrides.bottom);
    return margins;
}

std::string storedMarginProblem(const MarginTexts& margins, const MarginOverrides& overrides,
                                const HCINFO& form) {
    struct Side {
        std::string MarginTexts::*text;
        const std::optional<double> MarginOverrides::*override;
        const char* option;
    };
    static const Side sides[] = {
        {&MarginTexts::top, &MarginOverrides::top, "--top"},
        {&MarginTexts::left, &MarginOverrides::left, "--left"},
        {&MarginTexts::right, &MarginOverrides::right, "--right"},
        {&MarginTexts::bottom, &MarginOverrides::bottom, "--bottom-margin"},
    };
    for (const Side& side : sides) {
        // An overridden side no longer holds the profile's text, and advising the option already
        // in use would not help.
        if (overrides.*side.override)
            continue;
        // This side alone, the others zero: the geometry's own reading names it.
        MarginTexts alone{"0", "0", "0", "0"};
        // With "abc" as the right margin, only the pass for that side fails, so the message can
        // name --right.
        alone.*side.text = margins.*side.text;
        PageGeometry ignored;
        const Status computed = computePageGeometry(alone, form, ignored);
        if (!computed)
            return computed.error() + " " + side.option + " CM (or --margins) overrides it.";
    }
    return {};
}

Status makeSnapshot(const PrintSettings& settings, const MarginTexts& margins, const HCINFO& form,
                    const std::string& path, JobSnapshot& job) {
    job.options = settings.options;
    job.fontinfo = settings.fontinfo;
    job.listing = settings.listing;
    job.highlight = settings.highlight;
    setFixedText(job.options.fileName, path);
    Status computed = computePageGeometry(margins, form, job.geometry);
    if (!computed)
        return computed;
    const PageArea& a = job.geometry.normal;
    const PageArea& b = job.geometry.alternate;
    // The y axis grows upwards, so top must exceed bottom. Equal edges are refused as well, since
    // an area of zero width or height holds no text.
    if (a.xRight <= a.xLeft || a.yTop <= a.yBottom || b.xRight <= b.xLeft) {
        return Status::failure("the margins leave no room on the " + std::to_string(form.cx) +
                               " x " + std::to_string(form.cy) + " mm page");
    }
    return Status::success();
}

}  // namespace quillet
