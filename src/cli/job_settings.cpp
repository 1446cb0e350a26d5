#include "cli/job_settings.h"

#include <algorithm>
#include <cmath>

#include "base/decimal_text.h"
#include "base/translation.h"
#include "printer/forms.h"

namespace quillet {
namespace {

// Font sizes are 16.16 fixed point, so 10 points are stored as 655360.
constexpr int32_t kOnePoint = 65536;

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
    JobSettings& job = settings.job;
    job.layout.oneSided = true;
    job.layout.titleSpec = kDefaultTitleSpec;
    job.font.attrs = makeOutlineFattrs(kDefaultFace);
    job.font.pointSize = kDefaultPointSize * kOnePoint;
    job.listing.tabWidth = kTabWidthUsual;
    job.listing.formFeedBreaks = true;
    job.listing.encoding = kEncodingAuto;
    job.listing.direction = LineDirection::fromText;
    return settings;
}

std::string fieldSpec(const std::string& text) {
    return text.substr(0, kFieldSpecMax);
}

}  // namespace

PrintSettings settingsFrom(const AppState* profile) {
    PrintSettings settings = profile ? PrintSettings{} : firstStartSettings();
    if (profile) {
        JobSettings& job = settings.job;
        job.layout = layoutFromRecord(profile->options);
        job.font = fontFromRecord(profile->fontinfo);
        settings.margins = profile->margins;
        job.listing = profile->listing;
        job.highlight = profile->highlight;
        // A profile saved before any size was set holds 0 points, which prints nothing.
        if (job.font.pointSize < kOnePoint)
            job.font.pointSize = kDefaultPointSize * kOnePoint;
        if (fixedText(job.font.attrs.szFacename).empty())
            job.font.attrs = makeOutlineFattrs(kDefaultFace);
        // A profile saved before any Print! holds neither layout; the dialog then shows one
        // page per sheet, and so does the command line.
        const OptionsRecord& o = profile->options;
        if (!layoutTicked(o.oneSided) && !layoutTicked(o.twoSided))
            job.layout.oneSided = true;
    }
    return settings;
}

Status applyCommandLine(const CliOptions& cli, PrintSettings& settings) {
    JobSettings& job = settings.job;
    JobLayout& layout = job.layout;
    if (cli.oneSided)
        layout.oneSided = *cli.oneSided;
    if (cli.lineNumbers)
        layout.lineNumbers = true;
    if (cli.wrapLines)
        layout.wrapLines = true;
    if (cli.shadeTitle)
        layout.shadeTitle = true;
    if (cli.alternateMargins)
        layout.alternateMargins = true;
    if (cli.titleSpec)
        layout.titleSpec = fieldSpec(*cli.titleSpec);
    if (cli.bottomSpec) {
        layout.bottomSpec = fieldSpec(*cli.bottomSpec);
        layout.bottomEnabled = true;
    }
    if (cli.face) {
        if (cli.face->size() >= sizeof(FATTRS::szFacename)) {
            return Status::failure("--font \"" + *cli.face + "\": " +
                                   formatted(_("a face name holds at most %1 characters"),
                                             {std::to_string(sizeof(FATTRS::szFacename) - 1)}));
        }
        job.font.attrs = makeOutlineFattrs(cli.face->c_str());
    }
    if (cli.points)
        job.font.pointSize = *cli.points * kOnePoint;
    // A line's step is the body size, so lpi gives the size; cpi, measured in the face once
    // the job is built, wins over it.
    if (cli.linesPerInch && !cli.charactersPerInch) {
        const double points =
            std::clamp(72.0 / *cli.linesPerInch, 1.0, static_cast<double>(kLargestPointSize));
        job.font.pointSize = static_cast<int32_t>(std::lround(points * kOnePoint));
    }
    for (const ListingArgument& given : cli.listing) {
        // Checked while parsing; a value the table cannot read is a fault of the table.
        if (!given.option->parse(given.text, {job.listing, job.highlight}))
            return Status::failure("--" + std::string(given.option->name) + " \"" + given.text +
                                   "\": " + _("not a value of this option"));
    }
    return Status::success();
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
        if (overrides.*side.override)
            continue;
        // This side alone, the others zero: the geometry's own reading names it.
        MarginTexts alone{"0", "0", "0", "0"};
        alone.*side.text = margins.*side.text;
        PageGeometry ignored;
        const Status computed = computePageGeometry(alone, form, ignored);
        if (!computed)
            return computed.error() + " " +
                   formatted(_("%1 CM (or --margins) overrides it."), {side.option});
    }
    return {};
}

}  // namespace quillet
