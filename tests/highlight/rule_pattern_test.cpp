// The translation of a definition's expressions for the faster engine: a match tried at a
// position starts there, as the state scanner relies on, or the expression is left to the
// library.
#include <gtest/gtest.h>

#include <optional>
#include <string>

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

}  // namespace
}  // namespace quillet
