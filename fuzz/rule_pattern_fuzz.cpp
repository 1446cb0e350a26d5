// Feeds arbitrary expressions, as a language definition writes them, to the translation for
// the faster engine and the compiled pattern, and searches a line with it. Checks that a
// translated expression's pattern compiles or is refused without harm, that every match and
// group lies inside the searched text, that a search finds the first place a match can begin
// (when the expression never looks back, no earlier position matches on its own), and that a
// match at the start is found by both the search and the anchored match, and that a line the
// bytes it holds rule out has no match; alternatives merged into one class match as before, and
// so do a list of words looked up and a class read from its table instead of matched.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "highlight/rule_pattern.h"

namespace {

using namespace quillet;
using fuzzing::require;

// Lines longer than this add time, not cases.
constexpr std::size_t kLongestLine = 96;

void requireInside(const std::optional<PatternMatch>& match, std::size_t length) {
    if (match)
        require(match->offset <= length && match->length <= length - match->offset);
}

void checkSearches(const RulePattern& pattern, std::string_view line, bool lineStart) {
    const char* start = line.data();
    const char* end = start + line.size();
    const std::optional<PatternMatch> found = pattern.search(start, end, lineStart);
    requireInside(found, line.size());
    // A line the byte filter rules out has no match.
    if (found)
        require(pattern.mayMatchIn(ByteSet(line), line.size()));

    const std::optional<PatternMatch> atStart = pattern.matchAt(start, end, lineStart);
    requireInside(atStart, line.size());
    if (atStart)
        require(found && found->offset == 0);
    if (atStart)
        require(atStart->offset == 0);

    std::vector<std::optional<PatternMatch>> groups;
    pattern.searchGroups(start, end, lineStart, groups);
    for (const std::optional<PatternMatch>& group : groups)
        requireInside(group, line.size());
    if (!found)
        require(groups.empty() || std::all_of(groups.begin(), groups.end(),
                                              [](const auto& g) { return !g.has_value(); }));

    // Nothing matches on its own before the first match, when the expression never looks
    // before where it is tried.
    if (pattern.reuse() != RulePattern::Reuse::always)
        return;
    const std::size_t before = found ? found->offset : line.size() + 1;
    for (std::size_t i = 1; i < before && i <= line.size(); ++i)
        require(!pattern.matchAt(start + i, end, false));
}

Pcre2CodePtr compiled(const std::string& pattern) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    return Pcre2CodePtr(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                      0, &error, &offset, nullptr));
}

// The merged pattern finds the same match, with the same groups, from every position.
void requireSameMatches(const std::string& pattern, const std::string& merged,
                        std::string_view line) {
    const Pcre2CodePtr before = compiled(pattern);
    if (!before)
        return;
    const Pcre2CodePtr after = compiled(merged);
    require(after != nullptr);
    const Pcre2MatchDataPtr beforeData(pcre2_match_data_create_from_pattern(before.get(), nullptr));
    const Pcre2MatchDataPtr afterData(pcre2_match_data_create_from_pattern(after.get(), nullptr));
    const Pcre2MatchContextPtr context(pcre2_match_context_create(nullptr));
    pcre2_set_match_limit(context.get(), 100000);
    const auto subject = reinterpret_cast<PCRE2_SPTR>(line.data());
    for (std::size_t from = 0; from <= line.size(); ++from) {
        const int found = pcre2_match(before.get(), subject, line.size(), from, 0, beforeData.get(),
                                      context.get());
        const int foundMerged =
            pcre2_match(after.get(), subject, line.size(), from, 0, afterData.get(), context.get());
        if (found == PCRE2_ERROR_MATCHLIMIT || foundMerged == PCRE2_ERROR_MATCHLIMIT)
            continue;
        require(found == foundMerged);
        for (int i = 0; i < 2 * found; ++i)
            require(pcre2_get_ovector_pointer(beforeData.get())[i] ==
                    pcre2_get_ovector_pointer(afterData.get())[i]);
    }
}

// The pattern's searches (through a list of words, a class's table or the merged pattern)
// find what the engine finds with the translated pattern from every position; and the engine
// never gives up on a list of words (the list never does).
void requireEngineMatches(const std::string& translated, const RulePattern& pattern,
                          bool listOfWords, std::string_view line) {
    const Pcre2CodePtr code = compiled(translated);
    if (!code)
        return;
    const Pcre2MatchDataPtr data(pcre2_match_data_create_from_pattern(code.get(), nullptr));
    const Pcre2MatchContextPtr context(pcre2_match_context_create(nullptr));
    pcre2_set_match_limit(context.get(), RulePattern::kSearchEffort);
    for (std::size_t from = 0; from <= line.size(); ++from) {
        const std::string_view rest = line.substr(from);
        const int found =
            pcre2_match(code.get(), reinterpret_cast<PCRE2_SPTR>(rest.data()), rest.size(), 0,
                        from == 0 ? 0 : PCRE2_NOTBOL, data.get(), context.get());
        if (listOfWords)
            require(found != PCRE2_ERROR_MATCHLIMIT);
        if (found != PCRE2_ERROR_NOMATCH && found <= 0)
            continue;
        std::optional<PatternMatch> searched;
        try {
            searched = pattern.search(rest.data(), rest.data() + rest.size(), from == 0);
        } catch (const SearchTooCostly&) {
            continue;
        }
        require(searched.has_value() == (found > 0));
        if (searched) {
            const PCRE2_SIZE* bounds = pcre2_get_ovector_pointer(data.get());
            require(searched->offset == bounds[0] && searched->length == bounds[1] - bounds[0]);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // The expression, then after the first newline the line it is searched in.
    const auto [expression, lineBytes] =
        fuzzing::splitAt(std::string_view(reinterpret_cast<const char*>(data), size), "\n");
    if (lineBytes.size() > kLongestLine)
        return 0;
    // A line of its own, as the highlighter searches: never a null pointer, even when empty.
    const std::string line(lineBytes);

    const std::optional<TranslatedExpression> translated =
        translateExpression(std::string(expression));
    const std::optional<RulePattern> pattern = RulePattern::compile(std::string(expression));
    if (!translated)
        require(!pattern);
    if (!pattern)
        return 0;
    require(pattern->reuse() == translated->reuse);
    const std::string merged = mergeCharacterAlternatives(translated->pattern);
    if (merged != translated->pattern)
        requireSameMatches(translated->pattern, merged, line);
    requireEngineMatches(translated->pattern, *pattern,
                         WordList::of(translated->pattern) != nullptr, line);
    try {
        checkSearches(*pattern, line, true);
        checkSearches(*pattern, line, false);
    } catch (const SearchTooCostly&) {
        // The library's own loop takes such a line; nothing to check here.
    }
    return 0;
}
