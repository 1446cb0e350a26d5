/*
 * Checks whether a print command has what it needs, converts font sizes to and from field text,
 * and words what the user reads before, during and after a job. The functions keep no state
 * between calls: each builds its answer from its arguments. Counted nouns take one path: forms()
 * picks singular or plural for _n(), then countOf() puts the number, grouped by groupedNumber(),
 * into the chosen text. An empty string or null pointer means there is nothing to say, so callers
 * can test for that.
 */
#include "app/command_rules.h"

#include <cmath>
#include <limits>
#include <vector>

#include "base/decimal_text.h"
#include "base/translation.h"
#include "fields/field_spec.h"

namespace quillet {

namespace {

// The largest size whose 16.16 value still fits a signed 32-bit field.
constexpr double kLargestPoints = std::numeric_limits<int32_t>::max() / 65536;

}  // namespace

// Reports just the first gap, in the order file, font, printer; null means all three are chosen.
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
    // NaN has to be stopped here: both range comparisons below are false for it, and converting it
    // to an integer is undefined.
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    // Rounding down comes before the range test, so 10.7 gives 10, while 0.9 becomes 0 and is
    // refused.
    const double whole = std::floor(*value);
    if (whole < 1 || whole > kLargestPoints)
        return std::nullopt;
    return static_cast<int32_t>(whole);
}

// Takes a 16.16 size and drops the fraction: 688128 (10.5 points) gives "10".
std::string sizeFieldText(int32_t fxPointSize) {
    return std::to_string(static_cast<uint32_t>(fxPointSize / 65536));
}

namespace {

// The count that picks a text's singular or plural: English says "1 page", "0 pages".
unsigned long forms(int64_t count) {
    return count == 1 ? 1 : 2;
}

// "1 page", "2,248 pages": text, the singular or plural, holds %1 for the number.
std::string countOf(int64_t count, const char* text) {
    // The count must be the one the caller gave forms(), or number and noun disagree.
    return formatted(text, {groupedNumber(count)});
}

}  // namespace

std::string progressText(const JobProgress& progress) {
    if (progress.phase == JobProgress::Phase::counting) {
        return formatted(_("Counting pages: %1"), {std::to_string(progress.page)});
    }
    std::string text = formatted(_("Printing page %1 of %2"), {std::to_string(progress.page),
                                                               std::to_string(progress.pageCount)});
    // A sheet count of zero leaves the parenthesis out. With 1124 sheets, page 3 of 2248 reads
    // "Printing page 3 of 2248 (1,124 sheets)": page numbers stay ungrouped here.
    if (progress.sheetCount > 0)
        text +=
            " (" +
            countOf(progress.sheetCount, _n("%1 sheet", "%1 sheets", forms(progress.sheetCount))) +
            ")";
    return text;
}

std::string groupedNumber(int64_t number) {
    std::string digits = std::to_string(number < 0 ? -number : number);
    // Works from the right so that an inserted comma doesn't shift the places still to come:
    // "1234567" gets one at 4, then at 1, giving "1,234,567". The index is signed because it
    // starts at or below zero for three digits or fewer, which then get no comma.
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return number < 0 ? "-" + digits : digits;
}

std::string bigJobQuestion(int32_t sheets) {
    return formatted(_("This prints %1. Print?"),
                     {countOf(sheets, _n("%1 sheet", "%1 sheets", forms(sheets)))});
}

std::string jobDoneText(const JobResult& result, const std::string& queueName) {
    // Read before any check, so the result must hold a report, even for a cancelled job.
    const JobReport& outcome = *result;
    std::string text;
    if (result.cancelled()) {
        text = outcome.pagesPrinted > 0
                   ? formatted(_("Cancelled after page %1"), {std::to_string(outcome.pagesPrinted)})
                   : std::string(_("Cancelled before the first page"));
        return text;
    }
    // What went to paper: with a page range fewer pages and sheets than the document has.
    std::string pages =
        outcome.pagesPrinted < outcome.pageCount
            ? formatted(
                  _("%1 of %2"),
                  {groupedNumber(outcome.pagesPrinted),
                   countOf(outcome.pageCount, _n("%1 page", "%1 pages", forms(outcome.pageCount)))})
            : countOf(outcome.pagesPrinted, _n("%1 page", "%1 pages", forms(outcome.pagesPrinted)));
    // Wraps the phrase built above: 5 of 20 pages on 3 sheets reads "5 of 20 pages on 3 sheets".
    // Equal counts leave the sheets out.
    if (outcome.sheetsPrinted != outcome.pagesPrinted)
        pages =
            formatted(_("%1 on %2"),
                      {pages, countOf(outcome.sheetsPrinted,
                                      _n("%1 sheet", "%1 sheets", forms(outcome.sheetsPrinted)))});
    // An output path means the job went to a file, so the queue name isn't used.
    if (!outcome.spool.outputPath.empty()) {
        text = formatted(_("Saved %1 to %2"), {pages, outcome.spool.outputPath});
    } else {
        text = formatted(_("Sent %1 to %2"), {pages, queueName});
        if (outcome.spool.jobId > 0)
            text += formatted(_(" (job %1)"), {std::to_string(outcome.spool.jobId)});
    }
    if (outcome.cutLines > 0) {
        text += ". " + countOf(outcome.cutLines,
                               _n("%1 line was cut at the right edge (wrap lines is off)",
                                  "%1 lines were cut at the right edge (wrap lines is off)",
                                  forms(outcome.cutLines)));
    }
    return text;
}

std::string fieldWarningsText(const JobLayout& layout) {
    std::string text;
    auto add = [&text](const char* name, const std::string& spec) {
        const std::vector<std::string> warnings = fieldSpecWarnings(spec);
        for (std::size_t i = 0; i < warnings.size(); ++i) {
            // The name precedes a field's first warning only. Two title warnings and one for the
            // bottom read "Title: a; b. Bottom: c".
            text += (text.empty() ? ""
                     : i == 0     ? ". "
                                  : "; ") +
                    (i == 0 ? std::string(name) + ": " : std::string()) + warnings[i];
        }
    };
    add(_("Title"), layout.titleSpec);
    // A disabled bottom line gets no warnings, whatever its spec holds.
    if (layout.bottomEnabled)
        add(_("Bottom"), layout.bottomSpec);
    return text;
}

std::string listingSummary(const ListingOptions& listing, const HighlightOptions& highlight) {
    std::vector<std::string> set;
    if (!listing.pages.empty())
        set.push_back(formatted(_("pages %1"), {listing.pages}));
    if (listing.tabWidth > 0)
        set.push_back(countOf(listing.tabWidth, _n("tabs every %1 column", "tabs every %1 columns",
                                                   forms(listing.tabWidth))));
    if (listing.formFeedBreaks)
        set.push_back(_("form feeds start pages"));
    if (listing.encoding == kEncodingAuto)
        set.push_back(_("encoding detected"));
    else if (!listing.encoding.empty())
        set.push_back(formatted(_("encoding %1"), {listing.encoding}));
    if (listing.terminalColours == TerminalColours::on)
        set.push_back(_("terminal colours"));
    else if (listing.terminalColours == TerminalColours::automatic)
        set.push_back(_("terminal colours when the file has them"));
    if (!highlight.language.empty()) {
        std::string said = highlight.language == kHighlightAuto
                               ? std::string(_("highlighting detected"))
                               : formatted(_("highlighting %1"), {highlight.language});
        // Mono is mentioned only alongside a language; by itself it adds nothing to the summary.
        if (highlight.style == HighlightStyle::mono)
            said += _(" (black)");
        set.push_back(said);
    }
    // Without this the label would stand alone when no option is set.
    if (set.empty())
        return {};
    std::string text = _("More options: ");
    for (std::size_t i = 0; i < set.size(); ++i)
        text += (i == 0 ? "" : ", ") + set[i];
    return text;
}

// Empty when the size is at or above the readable minimum.
std::string autoSizeHint(int32_t points) {
    if (points >= kSmallestReadablePoints)
        return {};
    return formatted(
        _("AutoSize chose %1: hard to read; consider wrap lines or one page per sheet"),
        {countOf(points, _n("%1 point", "%1 points", forms(points)))});
}

}  // namespace quillet
