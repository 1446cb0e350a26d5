#include "highlight/rule_pattern.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "base/translation.h"

namespace quillet {
namespace {

using Reuse = RulePattern::Reuse;

// Only raises the value, relying on the enumerators standing from weakest to strictest: once
// "(?<=" has set never, a later "^" changes nothing.
void atLeast(Reuse& reuse, Reuse needed) {
    if (static_cast<int>(needed) > static_cast<int>(reuse))
        reuse = needed;
}

// Copies a bracket expression starting at in[i] == '['; returns the index of its closing
// bracket, or npos when the expression uses a collating element or never closes.
std::size_t copyBracket(const std::string& in, std::size_t i, std::string& out) {
    // The bracket is consumed here as a whole so that translateExpression does not take a "^" or
    // "(" inside it for an assertion or a group: "[^(]" leaves reuse as it was.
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
            // A class name is copied whole, since its own "]" would otherwise end the bracket. In
            // "[[:alpha:]_]" i is 1 and close is 8: nine characters are appended and the loop goes
            // on at 10, the underscore.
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

// A byte the engine reports once for a caseless match, with its other case; the engine checks
// the case itself.
ByteSet bothCases(uint32_t unit) {
    ByteSet bytes;
    bytes.add(static_cast<unsigned char>(unit & 0xFF));
    bytes.add(static_cast<unsigned char>(std::tolower(static_cast<int>(unit & 0xFF))));
    bytes.add(static_cast<unsigned char>(std::toupper(static_cast<int>(unit & 0xFF))));
    return bytes;
}

// The end of the bracket expression at pattern[i] == '[' (its closing bracket), or npos when
// it holds anything but characters, ranges, escaped punctuation, class escapes and the
// named classes: where a bracket's reading is not this plain (a "[" inside it, "[:" that
// names no class, "\\x41"), the engine's reading is left alone.
std::size_t bracketEnd(const std::string& pattern, std::size_t i) {
    static constexpr std::string_view kNamed[] = {
        "[:alpha:]", "[:lower:]", "[:upper:]", "[:alnum:]", "[:ascii:]", "[:blank:]", "[:cntrl:]",
        "[:digit:]", "[:graph:]", "[:print:]", "[:punct:]", "[:space:]", "[:word:]",  "[:xdigit:]"};
    ++i;
    if (i < pattern.size() && pattern[i] == '^')
        ++i;
    if (i < pattern.size() && pattern[i] == ']')
        ++i;
    for (; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == ']')
            return i;
        if (c == '\\') {
            if (i + 1 >= pattern.size())
                return std::string::npos;
            const char next = pattern[i + 1];
            if (std::isalnum(static_cast<unsigned char>(next)) != 0 &&
                std::string_view("dDsSwWhHvV").find(next) == std::string_view::npos)
                return std::string::npos;
            ++i;
        } else if (c == '[') {
            const std::string_view rest = std::string_view(pattern).substr(i);
            const auto named =
                std::find_if(std::begin(kNamed), std::end(kNamed),
                             [&](std::string_view name) { return rest.starts_with(name); });
            if (named == std::end(kNamed))
                return std::string::npos;
            i += named->size() - 1;
        }
    }
    return std::string::npos;
}

// The end (one past) of the item at pattern[i] when it matches exactly one character: a
// bracket expression, ".", a class escape, an escaped or a plain literal character; else npos.
std::size_t characterItemEnd(const std::string& pattern, std::size_t i) {
    const char c = pattern[i];
    if (c == '[') {
        const std::size_t close = bracketEnd(pattern, i);
        return close == std::string::npos ? close : close + 1;
    }
    if (c == '\\') {
        if (i + 1 >= pattern.size())
            return std::string::npos;
        const char next = pattern[i + 1];
        const bool classEscape = std::string_view("dDsSwWhHvV").find(next) != std::string::npos;
        const bool literal = std::isalnum(static_cast<unsigned char>(next)) == 0;
        return classEscape || literal ? i + 2 : std::string::npos;
    }
    if (std::string_view("^$|?*+()[]{}").find(c) != std::string::npos)
        return std::string::npos;
    return i + 1;
}

// The bytes one character item matches, tried byte by byte with the engine.
std::optional<std::array<bool, 256>> bytesOfItem(std::string_view item) {
    const std::string pattern = "(?:" + std::string(item) + ")";
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    Pcre2CodePtr code(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                    PCRE2_ANCHORED | PCRE2_ENDANCHORED, &error, &errorOffset,
                                    nullptr));
    if (!code)
        return std::nullopt;
    Pcre2MatchDataPtr data(pcre2_match_data_create_from_pattern(code.get(), nullptr));
    if (!data)
        return std::nullopt;
    std::array<bool, 256> bytes{};
    for (int byte = 0; byte < 256; ++byte) {
        const auto subject = static_cast<unsigned char>(byte);
        bytes[byte] = pcre2_match(code.get(), &subject, 1, 0, 0, data.get(), nullptr) >= 0;
    }
    return bytes;
}

// A class of exactly these bytes, each written as a hexadecimal escape.
std::string classOfBytes(const std::array<bool, 256>& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    const auto escaped = [](int byte) {
        return std::string{'\\', 'x', kDigits[byte / 16], kDigits[byte % 16]};
    };
    std::string out = "[";
    for (int byte = 0; byte < 256;) {
        if (!bytes[byte]) {
            ++byte;
            continue;
        }
        int last = byte;
        while (last + 1 < 256 && bytes[last + 1])
            ++last;
        out += escaped(byte);
        if (last > byte)
            out += "-" + escaped(last);
        byte = last + 1;
    }
    return out + "]";
}

// For the group opened at pattern[i] == '(' whose alternatives all match one character, none
// the same, the class that replaces them and the index of the group's closing parenthesis.
std::optional<std::pair<std::string, std::size_t>> mergedGroup(const std::string& pattern,
                                                               std::size_t i) {
    const bool capturing = pattern.compare(i, 2, "(?") != 0;
    if (!capturing && pattern.compare(i, 3, "(?:") != 0)
        return std::nullopt;
    if (pattern.compare(i, 2, "(*") == 0)
        return std::nullopt;
    std::size_t at = i + (capturing ? 1 : 3);
    std::array<bool, 256> bytes{};
    int alternatives = 0;
    while (at < pattern.size()) {
        const std::size_t end = characterItemEnd(pattern, at);
        if (end == std::string::npos || end >= pattern.size())
            return std::nullopt;
        const auto itemBytes = bytesOfItem(std::string_view(pattern).substr(at, end - at));
        if (!itemBytes)
            return std::nullopt;
        // Alternatives that share a byte leave the engine two ways through it: a repeat of
        // them may backtrack without end where one class would not, and such a search must
        // still give up as the library's does.
        for (int byte = 0; byte < 256; ++byte) {
            if (bytes[byte] && (*itemBytes)[byte])
                return std::nullopt;
            bytes[byte] = bytes[byte] || (*itemBytes)[byte];
        }
        ++alternatives;
        if (pattern[end] == ')') {
            if (alternatives < 2 || std::find(bytes.begin(), bytes.end(), true) == bytes.end())
                return std::nullopt;
            const std::string merged = classOfBytes(bytes);
            return std::pair{capturing ? "(" + merged + ")" : merged, end};
        }
        if (pattern[end] != '|')
            return std::nullopt;
        at = end + 1;
    }
    return std::nullopt;
}

// Whether the pattern sets options inline ("(?i)", "(*UCP)", ...) or names groups: then a
// class read on its own could match otherwise than where it stands.
bool setsOptionsInline(const std::string& pattern) {
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        if (pattern[at] == '\\') {
            ++at;
        } else if (pattern[at] == '[') {
            at = bracketEnd(pattern, at);
            if (at == std::string::npos)
                return true;  // not read here: left as it is
        } else if (pattern.compare(at, 2, "(*") == 0) {
            return true;
        } else if (pattern.compare(at, 2, "(?") == 0) {
            const std::string_view rest = std::string_view(pattern).substr(at + 2);
            if (!(rest.starts_with(':') || rest.starts_with('=') || rest.starts_with('!') ||
                  rest.starts_with("<=") || rest.starts_with("<!")))
                return true;
        }
    }
    return false;
}

}  // namespace

std::string mergeCharacterAlternatives(const std::string& pattern) {
    // \c takes the next character whatever it is, and \Q quotes: both hide what a
    // parenthesis means, so such patterns stay as they are.
    if (setsOptionsInline(pattern) || pattern.find("\\c") != std::string::npos ||
        pattern.find("\\Q") != std::string::npos)
        return pattern;
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '\\' && i + 1 < pattern.size()) {
            out.append(pattern, i, 2);
            ++i;
        } else if (c == '[') {
            const std::size_t close = bracketEnd(pattern, i);
            if (close == std::string::npos)
                return pattern;
            out.append(pattern, i, close + 1 - i);
            i = close;
        } else if (c == '(') {
            if (const auto merged = mergedGroup(pattern, i)) {
                out += merged->first;
                i = merged->second;
            } else {
                out += c;
            }
        } else {
            out += c;
        }
    }
    return out;
}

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

namespace {

// A byte of a word as the engine reads "\\w" (its tables know ASCII only).
bool isWordByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char lowered(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::shared_ptr<const WordList> WordList::of(const std::string& pattern) {
    static constexpr std::string_view kStart = "\\b(?=\\w)(?:";
    static constexpr std::string_view kEnd = ")\\b(?<=\\w)";
    const std::string_view whole(pattern);
    if (!whole.starts_with(kStart) || !whole.ends_with(kEnd) ||
        whole.size() <= kStart.size() + kEnd.size())
        return nullptr;
    const std::string_view body =
        whole.substr(kStart.size(), whole.size() - kStart.size() - kEnd.size());
    auto list = std::make_shared<WordList>();
    list->longest_ = std::string::npos;  // no bound on lengths while the list is filled
    bool exactLetters = false;
    bool caselessLetters = false;
    std::string word;
    for (std::size_t i = 0; i <= body.size(); ++i) {
        if (i == body.size() || body[i] == '|') {
            if (word.empty())
                return nullptr;
            list->add(word);
            word.clear();
        } else if (body[i] == '[') {
            // "[Xx]": one letter in either case.
            if (i + 3 >= body.size() || body[i + 3] != ']' || !isWordByte(body[i + 1]) ||
                body[i + 1] == body[i + 2] || lowered(body[i + 1]) != lowered(body[i + 2]))
                return nullptr;
            word += lowered(body[i + 1]);
            caselessLetters = true;
            i += 3;
        } else if (isWordByte(body[i])) {
            word += body[i];
            exactLetters = exactLetters || isLetter(body[i]);
        } else {
            return nullptr;
        }
    }
    if (exactLetters && caselessLetters)
        return nullptr;  // some letters in one case, some in either: left to the engine
    list->caseless_ = caselessLetters;
    list->shortest_ = std::string::npos;
    list->longest_ = 0;
    for (const std::string& listed : list->words_) {
        list->shortest_ = std::min(list->shortest_, listed.size());
        list->longest_ = std::max(list->longest_, listed.size());
    }
    return list;
}

void WordList::add(const std::string& word) {
    if (listed(word.data(), word.data() + word.size()))
        return;
    if (4 * (words_.size() + 1) > slots_.size()) {  // grows and places every word again
        std::vector<uint32_t> slots(std::max<std::size_t>(16, 2 * slots_.size()), 0);
        const std::size_t mask = slots.size() - 1;
        for (std::size_t i = 0; i < words_.size(); ++i) {
            std::size_t slot = hashOf(words_[i]) & mask;
            while (slots[slot] != 0)
                slot = (slot + 1) & mask;
            slots[slot] = static_cast<uint32_t>(i + 1);
        }
        slots_ = std::move(slots);
    }
    words_.push_back(word);
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = hashOf(word) & mask;
    while (slots_[slot] != 0)
        slot = (slot + 1) & mask;
    slots_[slot] = static_cast<uint32_t>(words_.size());
}

bool WordList::listed(const char* start, const char* end) const {
    const auto length = static_cast<std::size_t>(end - start);
    if (slots_.empty() || length < shortest_ || length > longest_)
        return false;
    std::string_view word(start, length);
    if (caseless_) {
        lowered_.assign(start, end);
        for (char& c : lowered_)
            c = lowered(c);
        word = lowered_;
    }
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hashOf(word) & mask; slots_[slot] != 0; slot = (slot + 1) & mask)
        if (words_[slots_[slot] - 1] == word)
            return true;
    return false;
}

std::optional<PatternMatch> WordList::search(const char* start, const char* end) const {
    for (const char* at = start; at != end;) {
        if (!isWordByte(*at)) {
            ++at;
            continue;
        }
        const char* wordEnd = at;
        while (wordEnd != end && isWordByte(*wordEnd))
            ++wordEnd;
        if (listed(at, wordEnd))
            return PatternMatch{static_cast<std::size_t>(at - start),
                                static_cast<std::size_t>(wordEnd - at)};
        at = wordEnd;
    }
    return std::nullopt;
}

std::optional<PatternMatch> WordList::matchAt(const char* start, const char* end) const {
    const char* wordEnd = start;
    while (wordEnd != end && isWordByte(*wordEnd))
        ++wordEnd;
    if (wordEnd == start || !listed(start, wordEnd))
        return std::nullopt;
    return PatternMatch{0, static_cast<std::size_t>(wordEnd - start)};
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
    const std::string pattern = mergeCharacterAlternatives(translated->pattern);
    auto searching = compileCode(pattern, 0);
    auto anchored = compileCode(pattern, PCRE2_ANCHORED);
    if (!searching || !anchored)
        return std::nullopt;
    uint32_t options = 0;
    pcre2_pattern_info(searching->code.get(), PCRE2_INFO_ALLOPTIONS, &options);
    const bool lineStartOnly =
        (options & PCRE2_ANCHORED) != 0 && pattern.find("\\A") == std::string::npos;
    RulePattern compiled(std::move(*searching), std::move(*anchored), translated->reuse,
                         lineStartOnly, WordList::of(translated->pattern));
    // One character of a class ("'", "[{}]", the symbols once merged): found by its table.
    if (!pattern.empty() && characterItemEnd(pattern, 0) == pattern.size()) {
        if (const auto bytes = bytesOfItem(pattern)) {
            compiled.oneClass_ = true;
            for (int byte = 0; byte < 256; ++byte)
                if ((*bytes)[byte])
                    compiled.classBytes_.add(static_cast<unsigned char>(byte));
        }
    }
    return compiled;
}

RulePattern::RulePattern(Compiled searching, Compiled anchored, Reuse reuse, bool lineStartOnly,
                         std::shared_ptr<const WordList> words)
    : searching_(std::move(searching)),
      anchored_(std::move(anchored)),
      matchData_(pcre2_match_data_create_from_pattern(searching_.code.get(), nullptr)),
      matchContext_(pcre2_match_context_create(nullptr)),
      reuse_(reuse),
      lineStartOnly_(lineStartOnly),
      words_(std::move(words)) {
    if (!matchData_ || !matchContext_)
        throw std::bad_alloc();
    pcre2_set_match_limit(matchContext_.get(), kSearchEffort);
    learnFirstBytes();
    learnRequiredByte();
}

// Reads which bytes a match can begin with, so that a try at a position can be refused
// without running the engine; when the engine does not know, every byte can.
void RulePattern::learnFirstBytes() {
    uint32_t minimum = 0;
    pcre2_pattern_info(searching_.code.get(), PCRE2_INFO_MINLENGTH, &minimum);
    mayBeEmpty_ = minimum == 0;
    uint32_t type = 0;
    pcre2_pattern_info(searching_.code.get(), PCRE2_INFO_FIRSTCODETYPE, &type);
    if (type == 1) {
        uint32_t unit = 0;
        pcre2_pattern_info(searching_.code.get(), PCRE2_INFO_FIRSTCODEUNIT, &unit);
        firstBytes_ = bothCases(unit);
        return;
    }
    const uint8_t* bitmap = nullptr;
    pcre2_pattern_info(searching_.code.get(), PCRE2_INFO_FIRSTBITMAP, &bitmap);
    for (int byte = 0; byte < 256; ++byte)
        if (type != 0 || bitmap == nullptr || ((bitmap[byte / 8] >> (byte % 8)) & 1))
            firstBytes_.add(static_cast<unsigned char>(byte));
}

// The last literal byte every match holds (beyond its first), if the engine knows one.
void RulePattern::learnRequiredByte() {
    uint32_t type = 0;
    pcre2_pattern_info(searching_.code.get(), PCRE2_INFO_LASTCODETYPE, &type);
    if (type != 1)
        return;
    uint32_t unit = 0;
    pcre2_pattern_info(searching_.code.get(), PCRE2_INFO_LASTCODEUNIT, &unit);
    requiredBytes_ = bothCases(unit);
    requiresByte_ = true;
}

std::optional<PatternMatch> RulePattern::search(const char* start, const char* end,
                                                bool lineStart) const {
    if (lineStartOnly_ && !lineStart)
        return std::nullopt;
    if (words_)
        return words_->search(start, end);
    if (oneClass_) {
        for (const char* at = start; at != end; ++at)
            if (classBytes_.has(static_cast<unsigned char>(*at)))
                return PatternMatch{static_cast<std::size_t>(at - start), 1};
        return std::nullopt;
    }
    return run(searching_, start, end, lineStart);
}

void RulePattern::searchGroups(const char* start, const char* end, bool lineStart,
                               std::vector<std::optional<PatternMatch>>& groups) const {
    groups.clear();
    if (words_ || oneClass_ || !search(start, end, lineStart))
        return;  // a list of words or one character has no groups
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
    if (start != end && !mayBeEmpty_ && !firstBytes_.has(static_cast<unsigned char>(*start)))
        return std::nullopt;
    if (words_)
        return words_->matchAt(start, end);
    if (oneClass_)
        return start != end && classBytes_.has(static_cast<unsigned char>(*start))
                   ? std::optional(PatternMatch{0, 1})
                   : std::nullopt;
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
