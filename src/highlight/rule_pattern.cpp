#include "highlight/rule_pattern.h"

#include <cctype>
#include <stdexcept>
#include <utility>

#include "base/translation.h"

namespace quillet {
namespace {

using Reuse = RulePattern::Reuse;

void atLeast(Reuse& reuse, Reuse needed) {
    if (static_cast<int>(needed) > static_cast<int>(reuse))
        reuse = needed;
}

// Copies a bracket expression starting at in[i] == '['; returns the index of its closing
// bracket, or npos when the expression uses a collating element or never closes.
std::size_t copyBracket(const std::string& in, std::size_t i, std::string& out) {
    out += in[i++];
    if (i < in.size() && in[i] == '^')
        out += in[i++];
    if (i < in.size() && in[i] == ']')  // a leading bracket is literal
        out += in[i++];
    for (; i < in.size(); ++i) {
        const char c = in[i];
        if (c == ']') {
            out += c;
            return i;
        }
        if (c == '\\' && i + 1 < in.size()) {
            out += c;
            out += in[++i];
        } else if (c == '[' && i + 1 < in.size() && in[i + 1] == ':') {
            const std::size_t close = in.find(":]", i + 2);
            if (close == std::string::npos)
                return std::string::npos;
            out.append(in, i, close + 2 - i);
            i = close + 1;
        } else if (c == '[' && i + 1 < in.size() && (in[i + 1] == '.' || in[i + 1] == '=')) {
            return std::string::npos;
        } else {
            out += c;
        }
    }
    return std::string::npos;
}

// Translates the escape at in[i] == '\\'; returns false for one the engines read otherwise.
bool copyEscape(const std::string& in, std::size_t& i, TranslatedExpression& out) {
    if (i + 1 >= in.size())
        return false;
    const char next = in[++i];
    switch (next) {
        case '<':  // start of a word
            out.pattern += "\\b(?=\\w)";
            atLeast(out.reuse, Reuse::checkStart);
            return true;
        case '>':  // end of a word
            out.pattern += "\\b(?<=\\w)";
            atLeast(out.reuse, Reuse::checkStart);
            return true;
        case 'b':
        case 'B':
        case 'A':
            atLeast(out.reuse, Reuse::checkStart);
            break;
        case 'G':
        case '`':
        case '\'':
        // \K moves the reported start of a match past where it was tried, and a state's
        // scanner chooses its rule by where matches start.
        case 'K':
            return false;
        case 'Q': {  // quoted text up to \E is copied as it is
            const std::size_t close = in.find("\\E", i + 1);
            const std::size_t stop = close == std::string::npos ? in.size() : close + 2;
            out.pattern += '\\';
            out.pattern.append(in, i, stop - i);
            i = stop - 1;
            return true;
        }
        default:
            break;
    }
    out.pattern += '\\';
    out.pattern += next;
    return true;
}

}  // namespace

std::optional<TranslatedExpression> translateExpression(const std::string& in) {
    TranslatedExpression out;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c == '\\') {
            if (!copyEscape(in, i, out))
                return std::nullopt;
        } else if (c == '[') {
            i = copyBracket(in, i, out.pattern);
            if (i == std::string::npos)
                return std::nullopt;
        } else {
            if (c == '^')
                atLeast(out.reuse, Reuse::checkStart);
            if (c == '(' && in.compare(i, 4, "(?<=") == 0)
                atLeast(out.reuse, Reuse::never);
            if (c == '(' && in.compare(i, 4, "(?<!") == 0)
                atLeast(out.reuse, Reuse::never);
            out.pattern += c;
        }
    }
    return out;
}

std::optional<RulePattern::Compiled> RulePattern::compileCode(const std::string& pattern,
                                                              uint32_t options) {
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    Compiled compiled;
    compiled.code.reset(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                      options, &error, &errorOffset, nullptr));
    if (!compiled.code)
        return std::nullopt;
    // Without the compiler the interpreter still matches, only slower.
    compiled.jit = pcre2_jit_compile(compiled.code.get(), PCRE2_JIT_COMPLETE) == 0;
    return compiled;
}

std::optional<RulePattern> RulePattern::compile(const std::string& libraryExpression) {
    auto translated = translateExpression(libraryExpression);
    if (!translated)
        return std::nullopt;
    auto searching = compileCode(translated->pattern, 0);
    auto anchored = compileCode(translated->pattern, PCRE2_ANCHORED);
    if (!searching || !anchored)
        return std::nullopt;
    uint32_t options = 0;
    pcre2_pattern_info(searching->code.get(), PCRE2_INFO_ALLOPTIONS, &options);
    const bool lineStartOnly =
        (options & PCRE2_ANCHORED) != 0 && translated->pattern.find("\\A") == std::string::npos;
    return RulePattern(std::move(*searching), std::move(*anchored), translated->reuse,
                       lineStartOnly);
}

RulePattern::RulePattern(Compiled searching, Compiled anchored, Reuse reuse, bool lineStartOnly)
    : searching_(std::move(searching)),
      anchored_(std::move(anchored)),
      matchData_(pcre2_match_data_create_from_pattern(searching_.code.get(), nullptr)),
      matchContext_(pcre2_match_context_create(nullptr)),
      reuse_(reuse),
      lineStartOnly_(lineStartOnly) {
    if (!matchData_ || !matchContext_)
        throw std::bad_alloc();
    pcre2_set_match_limit(matchContext_.get(), kSearchEffort);
    learnFirstBytes();
}

// Reads which bytes a match can begin with, so that a try at a position can be refused
// without running the engine; when the engine does not know, every byte can.
void RulePattern::learnFirstBytes() {
    firstBytes_.fill(true);
    uint32_t minimum = 0;
    pcre2_pattern_info(searching_.code.get(), PCRE2_INFO_MINLENGTH, &minimum);
    mayBeEmpty_ = minimum == 0;
    uint32_t type = 0;
    pcre2_pattern_info(searching_.code.get(), PCRE2_INFO_FIRSTCODETYPE, &type);
    if (type == 1) {
        uint32_t unit = 0;
        pcre2_pattern_info(searching_.code.get(), PCRE2_INFO_FIRSTCODEUNIT, &unit);
        firstBytes_.fill(false);
        firstBytes_[unit & 0xFF] = true;
        // A caseless first unit is reported once; the engine checks the other case itself.
        firstBytes_[static_cast<unsigned char>(std::tolower(static_cast<int>(unit)))] = true;
        firstBytes_[static_cast<unsigned char>(std::toupper(static_cast<int>(unit)))] = true;
        return;
    }
    const uint8_t* bitmap = nullptr;
    pcre2_pattern_info(searching_.code.get(), PCRE2_INFO_FIRSTBITMAP, &bitmap);
    if (type == 0 && bitmap != nullptr)
        for (int byte = 0; byte < 256; ++byte)
            firstBytes_[byte] = (bitmap[byte / 8] >> (byte % 8)) & 1;
}

std::optional<PatternMatch> RulePattern::search(const char* start, const char* end,
                                                bool lineStart) const {
    if (lineStartOnly_ && !lineStart)
        return std::nullopt;
    return run(searching_, start, end, lineStart);
}

void RulePattern::searchGroups(const char* start, const char* end, bool lineStart,
                               std::vector<std::optional<PatternMatch>>& groups) const {
    groups.clear();
    if (!search(start, end, lineStart))
        return;
    const uint32_t pairs = pcre2_get_ovector_count(matchData_.get());
    const PCRE2_SIZE* bounds = pcre2_get_ovector_pointer(matchData_.get());
    uint32_t captures = 0;
    pcre2_pattern_info(searching_.code.get(), PCRE2_INFO_CAPTURECOUNT, &captures);
    for (uint32_t group = 1; group <= captures && group < pairs; ++group) {
        if (bounds[2 * group] == PCRE2_UNSET)
            groups.emplace_back();
        else
            groups.push_back(
                PatternMatch{bounds[2 * group], bounds[2 * group + 1] - bounds[2 * group]});
    }
}

std::optional<PatternMatch> RulePattern::matchAt(const char* start, const char* end,
                                                 bool lineStart) const {
    if (lineStartOnly_ && !lineStart)
        return std::nullopt;
    if (start != end && !mayBeEmpty_ && !firstBytes_[static_cast<unsigned char>(*start)])
        return std::nullopt;
    return run(anchored_, start, end, lineStart);
}

std::optional<PatternMatch> RulePattern::run(const Compiled& compiled, const char* start,
                                             const char* end, bool lineStart) const {
    const auto subject = reinterpret_cast<PCRE2_SPTR>(start);
    const auto length = static_cast<PCRE2_SIZE>(end - start);
    const uint32_t options = lineStart ? 0 : PCRE2_NOTBOL;
    int found = compiled.jit ? pcre2_jit_match(compiled.code.get(), subject, length, 0, options,
                                               matchData_.get(), matchContext_.get())
                             : PCRE2_ERROR_JIT_BADOPTION;
    if (found == PCRE2_ERROR_JIT_STACKLIMIT || found == PCRE2_ERROR_JIT_BADOPTION)
        // The interpreter keeps its backtracking on the heap.
        found = pcre2_match(compiled.code.get(), subject, length, 0, options | PCRE2_NO_JIT,
                            matchData_.get(), matchContext_.get());
    if (found == PCRE2_ERROR_NOMATCH)
        return std::nullopt;
    if (found == PCRE2_ERROR_MATCHLIMIT)
        throw SearchTooCostly{};
    if (found < 0)
        throw std::runtime_error(_("a highlighting rule gave up on a line"));
    const PCRE2_SIZE* bounds = pcre2_get_ovector_pointer(matchData_.get());
    return PatternMatch{bounds[0], bounds[1] - bounds[0]};
}

}  // namespace quillet
