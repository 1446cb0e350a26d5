// A rule's regular expression, as the highlighting library writes it, compiled for a faster
// engine. The library searches each rule from the current position as if the text began
// there (no look back before it; "^" only at a line's start): a RulePattern searches the same
// way, and says how far an earlier search of the same line can be trusted.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "highlight/pcre2_handles.h"

namespace quillet {

// Thrown by a search that backtracks past kSearchEffort: the library's engine gives up on such
// a line (it prints plain and the state starts over), which only the library's own loop
// decides the same way.
struct SearchTooCostly {};

// The set of byte values a text holds.
class ByteSet {
public:
    ByteSet() = default;
    explicit ByteSet(std::string_view text) {
        for (const char c : text)
            add(static_cast<unsigned char>(c));
    }
    void add(unsigned char byte) { words_[byte / 64] |= uint64_t{1} << (byte % 64); }
    bool has(unsigned char byte) const { return (words_[byte / 64] >> (byte % 64)) & 1; }
    bool meets(const ByteSet& other) const {
        return ((words_[0] & other.words_[0]) | (words_[1] & other.words_[1]) |
                (words_[2] & other.words_[2]) | (words_[3] & other.words_[3])) != 0;
    }

private:
    std::array<uint64_t, 4> words_{};
};

struct PatternMatch {
    std::size_t offset = 0;  // from the position searched from
    std::size_t length = 0;
};

// A rule that matches any of a list of whole words, as a definition writes its keywords
// ("\\<(?:if|else)\\>", or caseless "[Ii][Ff]"): found by reading the line's words and
// looking each up, where the engine would try every word of the list at each word's start.
class WordList {
public:
    // Null when the pattern is not a plain list of words.
    static std::shared_ptr<const WordList> of(const std::string& translatedPattern);

    // As RulePattern's search and matchAt: the first listed word (a run of letters, digits and
    // "_", whole, the text's start counting as a word's edge) in [start, end).
    std::optional<PatternMatch> search(const char* start, const char* end) const;
    std::optional<PatternMatch> matchAt(const char* start, const char* end) const;

private:
    static std::size_t hashOf(std::string_view word) {
        std::size_t hash = 14695981039346656037u;
        for (const char c : word)
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
        return hash;
    }
    void add(const std::string& word);
    bool listed(const char* start, const char* end) const;

    // Open addressing over words_, a quarter full at most: short words, looked up by the
    // thousand per line, cost less so than through a general hashed set.
    std::vector<std::string> words_;  // lower case when caseless
    std::vector<uint32_t> slots_;     // 0: empty; else an index into words_ plus one
    bool caseless_ = false;
    std::size_t shortest_ = 0;
    std::size_t longest_ = 0;
    mutable std::string lowered_;
};

class RulePattern {
public:
    // How a match found by searching from an earlier position of the same line holds when
    // searching from a later one (up to that match).
    enum class Reuse {
        always,      // the expression never looks before the position it is tried at
        checkStart,  // word edges and "^" see the text's start: retry there
        never,       // looks further back: search again
    };

    // Null when the expression uses something the faster engine cannot do the same way.
    static std::optional<RulePattern> compile(const std::string& libraryExpression);

    // The first match in [start, end), searched as if the text began at start.
    std::optional<PatternMatch> search(const char* start, const char* end, bool lineStart) const;
    // The first match's groups (1 to n; null where a group took no part), likewise.
    void searchGroups(const char* start, const char* end, bool lineStart,
                      std::vector<std::optional<PatternMatch>>& groups) const;
    // A match that begins at start, likewise.
    std::optional<PatternMatch> matchAt(const char* start, const char* end, bool lineStart) const;

    Reuse reuse() const { return reuse_; }

    // False when a search of a text of length bytes, holding only the bytes of present, finds
    // nothing without running the engine: the text lacks every byte a match can begin with,
    // or (in a text short enough that the engine looks for it before it backtracks, so a
    // search never gives up on it) a byte every match holds.
    bool mayMatchIn(const ByteSet& present, std::size_t length) const {
        return (mayBeEmpty_ || present.meets(firstBytes_)) &&
               (!requiresByte_ || length > kRequiredByteTrusted || present.meets(requiredBytes_));
    }
    static constexpr std::size_t kRequiredByteTrusted = 1000;

    // How much backtracking one search may do (PCRE2's match limit) before the line is left to
    // the library; far below where the library's engine gives up on the same search.
    static constexpr uint32_t kSearchEffort = 2000;

private:
    struct Compiled {
        Pcre2CodePtr code;
        bool jit = false;
    };
    static std::optional<Compiled> compileCode(const std::string& pattern, uint32_t options);

    RulePattern(Compiled searching, Compiled anchored, Reuse reuse, bool lineStartOnly,
                std::shared_ptr<const WordList> words);
    std::optional<PatternMatch> run(const Compiled& code, const char* start, const char* end,
                                    bool lineStart) const;
    void learnFirstBytes();
    void learnRequiredByte();

    Compiled searching_;
    Compiled anchored_;
    Pcre2MatchDataPtr matchData_;
    Pcre2MatchContextPtr matchContext_;
    Reuse reuse_;
    bool lineStartOnly_;      // "^" holds it to a line's start
    ByteSet firstBytes_;      // the bytes a match can begin with
    bool mayBeEmpty_ = true;  // a match may be empty (then it begins with no byte)
    ByteSet requiredBytes_;   // a match holds one of these (a byte in either case)
    bool requiresByte_ = false;
    std::shared_ptr<const WordList> words_;  // set: it searches, not the engine
    ByteSet classBytes_;     // with oneClass_, the bytes the one-character pattern matches
    bool oneClass_ = false;  // the pattern is one character of a class: searched by table
};

// The library's expression written for the faster engine ("\<" and "\>" become word edges),
// and whether it looks at what lies before the position it is tried at; null when it uses
// an escape the faster engine reads otherwise.
struct TranslatedExpression {
    std::string pattern;
    RulePattern::Reuse reuse = RulePattern::Reuse::always;
};
std::optional<TranslatedExpression> translateExpression(const std::string& libraryExpression);

// The pattern with each group of alternatives that all match one character, no two the same
// ("(?:[[:alpha:]]|_)", "(a|b|c)"), written as one class of the bytes they match (capturing
// groups keep their parentheses). It matches what the pattern matches, with the same groups,
// but the engine steps over a repeated class without trying alternative after alternative at
// each byte.
// Patterns that set options inline, where a class could read otherwise, are left as they are.
std::string mergeCharacterAlternatives(const std::string& pattern);

}  // namespace quillet
