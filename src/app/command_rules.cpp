#include "app/command_rules.h"

#include <cmath>
#include <limits>
#include <vector>

#include "base/decimal_text.h"
#include "fields/field_spec.h"

namespace quillet {

namespace {

// The largest size whose 16.16 value still fits a signed 32-bit field.
constexpr double kLargestPoints = std::numeric_limits<int32_t>::max() / 65536;

}  // namespace

const char* missingArgument(const OptionsRecord& options) {
    if (options.fileChosen == 0)
        return kChooseFileFirst;
    if (options.fontChosen == 0)
        return kChooseFontFirst;
    if (options.printerChosen == 0)
        return kChoosePrinterFirst;
    return nullptr;
}

std::optional<int32_t> wholePointsFromSizeText(std::string_view text) {
    // The field holds at most 19 characters of interest.
    const std::optional<double> value = leadingDecimal(text.substr(0, 19));
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    const double whole = std::floor(*value);
    if (whole < 1 || whole > kLargestPoints)
        return std::nullopt;
    return static_cast<int32_t>(whole);
}

std::string sizeFieldText(int32_t fxPointSize) {
    return std::to_string(static_cast<uint32_t>(fxPointSize / 65536));
}

namespace {

// "1 page", "2,248 pages".
std::string countOf(int64_t count, const char* noun) {
    return groupedNumber(count) + " " + noun + (count == 1 ? "" : "s");
}

}  // namespace

std::string progressText(const JobProgress& progress) {
    if (progress.phase == JobProgress::Phase::counting) {
        return "Counting pages: " + std::to_string(progress.page);
    }
    std::string text = "Printing page " + std::to_string(progress.page) + " of " +
                       std::to_string(progress.pageCount);
    if (progress.sheetCount > 0)
        text += " (" + countOf(progress.sheetCount, "sheet") + ")";
    return text;
}

std::string groupedNumber(int64_t number) {
    std::string digits = std::to_string(number < 0 ? -number : number);
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return number < 0 ? "-" + digits : digits;
}

std::string bigJobQuestion(int32_t sheets) {
    return "This prints " + countOf(sheets, "sheet") + ". Print?";
}

std::string jobDoneText(const JobResult& result, const std::string& queueName) {
    const JobReport& outcome = *result;
    std::string text;
    if (result.cancelled()) {
        text = outcome.pagesPrinted > 0
                   ? "Cancelled after page " + std::to_string(outcome.pagesPrinted)
                   : std::string("Cancelled before the first page");
        return text;
    }
    // What went to paper: with a page range fewer pages and sheets than the document has.
    std::string pages =
        outcome.pagesPrinted < outcome.pageCount
            ? groupedNumber(outcome.pagesPrinted) + " of " + countOf(outcome.pageCount, "page")
            : countOf(outcome.pagesPrinted, "page");
    if (outcome.sheetsPrinted != outcome.pagesPrinted)
        pages += " on " + countOf(outcome.sheetsPrinted, "sheet");
    if (!outcome.spool.outputPath.empty()) {
        text = "Saved " + pages + " to " + outcome.spool.outputPath;
    } else {
        text = "Sent " + pages + " to " + queueName;
        if (outcome.spool.jobId > 0)
            text += " (job " + std::to_string(outcome.spool.jobId) + ")";
    }
    if (outcome.cutLines > 0) {
        text += ". " + countOf(outcome.cutLines, "line") +
                (outcome.cutLines == 1 ? " was" : " were") +
                " cut at the right edge (wrap lines is off)";
    }
    return text;
}

std::string fieldWarningsText(const JobLayout& layout) {
    std::string text;
    auto add = [&text](const char* name, const std::string& spec) {
        const std::vector<std::string> warnings = fieldSpecWarnings(spec);
        for (std::size_t i = 0; i < warnings.size(); ++i) {
            text += (text.empty() ? ""
                     : i == 0     ? ". "
                                  : "; ") +
                    (i == 0 ? std::string(name) + ": " : std::string()) + warnings[i];
        }
    };
    add("Title", layout.titleSpec);
    if (layout.bottomEnabled)
        add("Bottom", layout.bottomSpec);
    return text;
}

std::string listingSummary(const ListingOptions& listing, const HighlightOptions& highlight) {
    std::vector<std::string> set;
    if (!listing.pages.empty())
        set.push_back("pages " + listing.pages);
    if (listing.tabWidth > 0)
        set.push_back("tabs every " + countOf(listing.tabWidth, "column"));
    if (listing.formFeedBreaks)
        set.push_back("form feeds start pages");
    if (listing.encoding == kEncodingAuto)
        set.push_back("encoding detected");
    else if (!listing.encoding.empty())
        set.push_back("encoding " + listing.encoding);
    if (listing.terminalColours == TerminalColours::on)
        set.push_back("terminal colours");
    else if (listing.terminalColours == TerminalColours::automatic)
        set.push_back("terminal colours when the file has them");
    if (!highlight.language.empty()) {
        std::string said = highlight.language == kHighlightAuto
                               ? std::string("highlighting detected")
                               : "highlighting " + highlight.language;
        if (highlight.style == HighlightStyle::mono)
            said += " (black)";
        set.push_back(said);
    }
    if (set.empty())
        return {};
    std::string text = "More options: ";
    for (std::size_t i = 0; i < set.size(); ++i)
        text += (i == 0 ? "" : ", ") + set[i];
    return text;
}

std::string autoSizeHint(int32_t points) {
    if (points >= kSmallestReadablePoints)
        return {};
    return "AutoSize chose " + countOf(points, "point") +
           ": hard to read; consider wrap lines or one page per sheet";
}

}  // namespace quillet
