// The translation of a definition's expressions for the faster engine: a match tried at a
// position starts there, as the state scanner relies on, or the expression is left to the
// library.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "highlight/rule_pattern.h"

namespace quillet {
namespace {

struct MatchCase {
    const char* expression;
    const char* line;
    bool translated;
};

TEST(RulePattern, AMatchTriedAtAPlaceStartsThereOrTheExpressionIsLeftToTheLibrary) {
    const MatchCase cases[] = {
        {"[[:alpha:]]+", "word and more", true},
        {"\\<int\\>", "int x", true},
        {"\\Qa+b\\E", "a+b", true},
        // Found by fuzzing: \K reports a start after the try's position.
        {"^^(a+)+\\K", "ai\\<\\<i\\<\\<iaaaaaaaaa,b", false},
        {"ab\\Kc", "abc", false},
        {"\\Gx", "x", false},
        {"[[.a.]]", "a", false},
    };
    for (const MatchCase& c : cases) {
        const std::optional<RulePattern> pattern = RulePattern::compile(c.expression);
        EXPECT_EQ(pattern.has_value(), c.translated) << c.expression;
        if (!pattern)
            continue;
        const std::string line = c.line;
        const char* start = line.data();
        const char* end = start + line.size();
        const std::optional<PatternMatch> atStart = pattern->matchAt(start, end, true);
        const std::optional<PatternMatch> found = pattern->search(start, end, true);
        ASSERT_TRUE(atStart) << c.expression;
        EXPECT_EQ(atStart->offset, 0u) << c.expression;
        ASSERT_TRUE(found) << c.expression;
        EXPECT_EQ(found->offset, 0u) << c.expression;
    }
}

TEST(RulePattern, ALineLackingTheBytesAMatchNeedsIsRuledOutAndNoOtherIs) {
    struct ByteCase {
        const char* expression;
        const char* line;
        bool mayMatch;
    };
    const ByteCase cases[] = {
        {"//", "int x; /* no line comment */", true},  // both bytes there, no match: may
        {"//", "int x;", false},                       // no first byte
        {"/\\*\\*", "a / b", false},                   // the first byte, not the required one
        {"[Ii]nt", "In", false},                       // neither case of the required "t"
        {"(?i)int", "INT", true},                      // caseless: the other case counts
        {"(?:if|else)", "x = y;", false},
        {"a*", "", true},                // a match may be empty
        {"^[[:blank:]]*#", "x", false},  // any first byte at a line's start; "#" is required
    };
    for (const ByteCase& c : cases) {
        const std::optional<RulePattern> pattern = RulePattern::compile(c.expression);
        ASSERT_TRUE(pattern) << c.expression;
        const std::string line = c.line;
        EXPECT_EQ(pattern->mayMatchIn(ByteSet(line), line.size()), c.mayMatch) << c.expression;
        const bool found =
            pattern->search(line.data(), line.data() + line.size(), true).has_value();
        EXPECT_TRUE(!found || c.mayMatch) << c.expression;
    }
    // Beyond the length where the engine looks for a required byte first, a search may still
    // give up on its backtracking instead of finding nothing: it runs.
    const std::optional<RulePattern> pattern = RulePattern::compile("(a|a)+b");
    ASSERT_TRUE(pattern);
    const std::string shortLine(RulePattern::kRequiredByteTrusted, 'a');
    const std::string longLine(RulePattern::kRequiredByteTrusted + 1, 'a');
    EXPECT_FALSE(pattern->mayMatchIn(ByteSet(shortLine), shortLine.size()));
    EXPECT_TRUE(pattern->mayMatchIn(ByteSet(longLine), longLine.size()));
}

TEST(RulePattern, AlternativesOfOneCharacterBecomeOneClassWhereTheyReadTheSame) {
    const std::pair<const char*, const char*> cases[] = {
        {"(?:[[:alpha:]]|_)\\w*", "[\\x41-\\x5a\\x5f\\x61-\\x7a]\\w*"},
        {"(a|b)+c", "([\\x61-\\x62])+c"},  // a capturing group keeps its parentheses
        {"(?:~|!|\\^|\\|)", "[\\x21\\x5e\\x7c\\x7e]"},
        {"x(?:\\s|,)(?:ab|c)", "x[\\x09-\\x0d\\x20\\x2c](?:ab|c)"},  // "ab" is two
        {"[(?:a|b)]", "[(?:a|b)]"},                                  // inside a class
        {"\\(a|b\\)", "\\(a|b\\)"},                // escaped parentheses: "(a" or "b)"
        {"(?i)(?:a|b)", "(?i)(?:a|b)"},            // options set inline
        {"\\\\(?i)(?:a|b)", "\\\\(?i)(?:a|b)"},    // after an escaped backslash, still options
        {"(?:[[:word:]]|_)", "(?:[[:word:]]|_)"},  // both take "_": two ways through it
        {"(?:a)", "(?:a)"},                        // nothing to merge
    };
    for (const auto& [pattern, merged] : cases)
        EXPECT_EQ(mergeCharacterAlternatives(pattern), merged) << pattern;
}

// The engine's first match of pattern in [from, end of line), searched as if the text began
// at from.
std::optional<PatternMatch> engineSearch(const std::string& pattern, const std::string& line,
                                         std::size_t from) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    const Pcre2CodePtr code(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()),
                                          pattern.size(), 0, &error, &offset, nullptr));
    const Pcre2MatchDataPtr data(pcre2_match_data_create_from_pattern(code.get(), nullptr));
    const auto subject = reinterpret_cast<PCRE2_SPTR>(line.data() + from);
    if (pcre2_match(code.get(), subject, line.size() - from, 0, 0, data.get(), nullptr) < 0)
        return std::nullopt;
    const PCRE2_SIZE* bounds = pcre2_get_ovector_pointer(data.get());
    return PatternMatch{bounds[0], bounds[1] - bounds[0]};
}

TEST(RulePattern, ListsOfWordsAndSingleClassesFindWhatTheEngineFindsFromEveryPosition) {
    // Lists of words, looked up; one character of a class, read from its table.
    // "[[:[:]]" is a class of "[" and ":" and then "]": two characters, not one.
    const char* expressions[] = {"'",
                                 "[[:punct:]]",
                                 "(?:\\{|\\})",
                                 "[[:[:]]",
                                 "\\<(?:if|else|elif|_x|x9)\\>",
                                 "\\<(?:[Ii][Ff]|[Ee][Nn][Dd]_2)\\>"};
    const char* lines[] = {
        "x if y",
        "elif else",
        "iff if",
        "_if if_ if _x",
        "IF If iF END_2 end_2",
        "a.if",
        "9if if9 x9",
        "caf\xc3\xa9if if",
        "",
        "if",
        "a{b}'c' \\{",
        ":] [",
    };
    for (const char* expression : expressions) {
        const auto translated = translateExpression(expression);
        ASSERT_TRUE(translated);
        ASSERT_EQ(WordList::of(translated->pattern) != nullptr, translated->pattern[0] == '\\')
            << expression;
        const std::optional<RulePattern> pattern = RulePattern::compile(expression);
        ASSERT_TRUE(pattern);
        for (const std::string line : lines) {
            for (std::size_t from = 0; from <= line.size(); ++from) {
                const char* start = line.data() + from;
                const char* end = line.data() + line.size();
                const auto expected = engineSearch(translated->pattern, line, from);
                const auto found = pattern->search(start, end, from == 0);
                ASSERT_EQ(found.has_value(), expected.has_value()) << line << " from " << from;
                if (!found)
                    continue;
                EXPECT_EQ(found->offset, expected->offset) << line << " from " << from;
                EXPECT_EQ(found->length, expected->length) << line << " from " << from;
                const auto atStart = pattern->matchAt(start, end, from == 0);
                EXPECT_EQ(atStart.has_value(), expected->offset == 0) << line << " from " << from;
            }
        }
    }
    // What is not a plain list of words stays with the engine.
    for (const char* expression : {"\\<(?:if|else if)\\>", "\\<(?:[Ii]f|x)\\>", "\\<(?:if|)\\>",
                                   "\\<(?:if)+\\>", "(?:if|else)"})
        EXPECT_FALSE(WordList::of(translateExpression(expression)->pattern)) << expression;
}

}  // namespace
}  // namespace quillet
