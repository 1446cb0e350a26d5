#include "filter/filter_options.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "base/translation.h"
#include "cups/option_text.h"
#include "printer/pdf_papers.h"
#include "records/job_option_descriptors.h"
#include "records/listing_descriptors.h"

namespace quillet {
namespace {

// An inch is 2.54 cm and 72 points, so 36 points come to about 1.27 cm.
constexpr double kCentimetresPerPoint = 2.54 / 72.0;

using Mapper = std::string (*)(CliOptions&, const std::string& value,
                               std::vector<std::string>& notes);

// The mapper's result is the error text: empty means the value was dealt with, even if only by
// adding a note.
struct TextOption {
    std::string_view name;
    Mapper map;
};

// An empty value counts as true. The comparison is case-sensitive, so "True" gives no value, which
// the callers report as an error.
std::optional<bool> booleanValue(const std::string& value) {
    if (value.empty() || value == "true" || value == "yes" || value == "on" || value == "1")
        return true;
    if (value == "false" || value == "no" || value == "off" || value == "0")
        return false;
    return std::nullopt;
}

// A margin in points, as the server's text options give it, into centimetres; the upper
// bound is the command line's.
std::string setMarginPoints(std::optional<double>& margin, const std::string& value) {
    double points = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), points);
    if (value.empty() || ec != std::errc() || end != value.data() + value.size() ||
        !std::isfinite(points) || points < 0) {
        return _(
            "not a margin in points (for example 36 for half an inch); the default margin is "
            "used");
    }
    // Written with to_chars, which no locale changes, for the command line's own reader.
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, points * kCentimetresPerPoint);
    margin = parseCentimetres(std::string(text, written.ptr));
    return margin ? std::string() : _("a margin larger than any paper; the default margin is used");
}

// Two pages side by side are the most a sheet takes: more columns print two.
std::string setColumns(CliOptions& cli, const std::string& value, std::vector<std::string>&) {
    int columns = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), columns);
    const bool number = !value.empty() && end == value.data() + value.size();
    if (number && ec == std::errc() && columns == 1) {
        cli.oneSided = true;
    } else if (number && ec == std::errc() && columns == 2) {
        cli.oneSided = false;
    } else if (number && (ec == std::errc::result_out_of_range || columns > 2)) {
        cli.oneSided = false;
        return _("one or two columns (pages side by side on a sheet) only; printing two");
    } else {
        return _("one or two columns (pages side by side on a sheet) only; printing one");
    }
    return {};
}

// A pitch per inch, as a positive number no larger than any page makes sense of.
std::string setPitch(std::optional<double>& pitch, const std::string& value) {
    constexpr double kLargestPitch = 1000.0;
    double perInch = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), perInch);
    if (value.empty() || ec != std::errc() || end != value.data() + value.size() ||
        !std::isfinite(perInch) || perInch <= 0 || perInch > kLargestPitch) {
        return _("not a number per inch (for example 10); the default size is used");
    }
    pitch = perInch;
    return {};
}

std::string setShade(CliOptions& cli, const std::string& value, std::vector<std::string>&) {
    const std::optional<bool> on = booleanValue(value);
    if (!on)
        return _("give true or false; no shading");
    cli.shadeTitle = *on;
    return {};
}

std::string setWrap(CliOptions& cli, const std::string& value, std::vector<std::string>&) {
    const std::optional<bool> on = booleanValue(value);
    if (!on)
        return _("give true or false; long lines wrap");
    cli.wrapLines = *on;
    return {};
}

// 3 portrait, 4 landscape, 5 reverse landscape, 6 reverse portrait: the sheet's turn is
// what the layout needs; reversing is the rest of the chain's.
std::string setOrientation(CliOptions& cli, const std::string& value, std::vector<std::string>&) {
    if (value == "3" || value == "6" || value == "portrait" || value == "reverse-portrait") {
        cli.landscape = false;
    } else if (value == "4" || value == "5" || value == "landscape" ||
               value == "reverse-landscape") {
        cli.landscape = true;
    } else {
        return _("give 3 (portrait), 4 (landscape), 5 or 6; the queue's orientation is used");
    }
    return {};
}

std::string setLandscape(CliOptions& cli, const std::string& value, std::vector<std::string>&) {
    const std::optional<bool> on = booleanValue(value);
    if (!on)
        return _("give true or false; the queue's orientation is used");
    cli.landscape = *on;
    return {};
}

// The job option's text options, by the name the server gives them (job_option_descriptors.h).
std::string setSheetTurn(CliOptions& cli, std::string_view name, const std::string& value,
                         std::vector<std::string>& notes) {
    return name == "landscape" ? setLandscape(cli, value, notes)
                               : setOrientation(cli, value, notes);
}

// The middle of a PWG media name: "iso_a4_210x297mm" -> "a4".
std::string_view pwgSizeName(std::string_view keyword) {
    // In "iso_a4_210x297mm" the underscores are at 3 and 6, which leaves the two characters from
    // 4. A name with no underscore or just one has no middle and gives an empty result.
    const std::size_t first = keyword.find('_');
    const std::size_t last = keyword.rfind('_');
    if (first == std::string_view::npos || last <= first)
        return {};
    return keyword.substr(first + 1, last - first - 1);
}

// media may also name a tray or a paper type ("A4,tray-1"); the first part that is a paper
// of ours decides. A paper we lack is no reason to lose the job: the layout keeps the
// default paper and the chain fits it onto the sheet.
std::string setMedia(CliOptions& cli, const std::string& value, std::vector<std::string>& notes) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = value.find(',', start);
        const std::string part = value.substr(start, comma - start);
        if (findPdfPaper(part) != nullptr || findPdfPaper(pwgSizeName(part)) != nullptr) {
            cli.jobOptions.push_back({"media", part});
            return {};
        }
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    notes.push_back("media=" + value + ": " +
                    _("no paper of ours by that name, laid out on the default"));
    return {};
}

const TextOption kTextOptions[] = {
    {"page-left", [](CliOptions& cli, const std::string& v,
                     std::vector<std::string>&) { return setMarginPoints(cli.margins.left, v); }},
    {"page-right", [](CliOptions& cli, const std::string& v,
                      std::vector<std::string>&) { return setMarginPoints(cli.margins.right, v); }},
    {"page-top", [](CliOptions& cli, const std::string& v,
                    std::vector<std::string>&) { return setMarginPoints(cli.margins.top, v); }},
    {"page-bottom",
     [](CliOptions& cli, const std::string& v, std::vector<std::string>&) {
         return setMarginPoints(cli.margins.bottom, v);
     }},
    {"columns", setColumns},
    {"prettyprint", setShade},
    {"wrap", setWrap},
    {"cpi", [](CliOptions& cli, const std::string& v,
               std::vector<std::string>&) { return setPitch(cli.charactersPerInch, v); }},
    {"lpi", [](CliOptions& cli, const std::string& v,
               std::vector<std::string>&) { return setPitch(cli.linesPerInch, v); }},
};

using JobMapper = std::string (*)(CliOptions&, std::string_view name, const std::string& value,
                                  std::vector<std::string>& notes);

struct JobOptionMapping {
    std::string_view jobOption;
    JobMapper map;
};

const JobOptionMapping kJobOptionMappings[] = {
    {"media", [](CliOptions& cli, std::string_view, const std::string& v,
                 std::vector<std::string>& notes) { return setMedia(cli, v, notes); }},
    {"orientation-requested", setSheetTurn},
};

// Why a text option's value cannot be used; empty when it was taken or is not ours.
std::string mapOption(const JobOption& option, CliOptions& cli, std::vector<std::string>& notes) {
    for (const TextOption& text : kTextOptions) {
        if (text.name == option.name)
            return text.map(cli, option.value, notes);
    }
    if (const JobOptionDescriptor* job = jobOptionForFilterName(option.name)) {
        for (const JobOptionMapping& mapping : kJobOptionMappings) {
            if (mapping.jobOption == job->name)
                return mapping.map(cli, option.name, option.value, notes);
        }
    }
    for (const ListingDescriptor& listing : listingDescriptors()) {
        if (!listing.filterName.empty() && listing.filterName == option.name) {
            if (std::string why = setListingArgument(cli, listing, option.value); !why.empty())
                return why + _("; the default is used");
            return {};
        }
    }
    return {};
}

}  // namespace

FilterOptionsResult applyFilterOptions(const std::vector<JobOption>& options, CliOptions& cli) {
    FilterOptionsResult result;
    for (const JobOption& option : options) {
        if (std::string why = mapOption(option, cli, result.notes); !why.empty())
            result.warnings.push_back(option.name + "=" + option.value + ": " + why);
    }
    return result;
}

std::vector<JobOption> parseFilterOptionText(const std::string& text) {
    std::vector<JobOption> options;
    for (auto& [name, value] : parseOptionText(text))
        options.push_back({std::move(name), std::move(value)});
    return options;
}

}  // namespace quillet
