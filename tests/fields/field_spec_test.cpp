/*
 * Checks how a field text is split into left, centre and right blocks, and what the user is told
 * about the parts that do not print. parseFieldSpec returns blocks for malformed text too,
 * dropping what it cannot place, and fieldSpecWarnings describes those losses in sentences. The
 * two tables share many of their forms, so a change to the parsing rules usually concerns both.
 */
#include "fields/field_spec.h"

#include <gtest/gtest.h>

#include <string>

namespace quillet {
namespace {

// Leaves the centre and right blocks at their defaults, so a comparison also proves that nothing
// landed there.
FieldBlocks left(std::string text, bool bold = false) {
    FieldBlocks b;
    b.leftText = std::move(text);
    b.leftBold = bold;
    return b;
}

TEST(FieldSpec, ParsesEveryFormOfBlock) {
    FieldBlocks leftAndRight = left("y");
    leftAndRight.rightText = "x";
    FieldBlocks allBold{"a", "b", "c", true, true, true};
    FieldBlocks rightOnly;
    rightOnly.rightText = "x";

    struct Case {
        std::string spec;
        FieldBlocks expected;
    };
    // Commas split first, so "l{a, b}" yields "l{a" and a stray "b}". A block's text runs from its
    // first "{" to its first "}", hence "a{b" from "l{a{b}c}". A later block for the same position
    // replaces the text, but bold once set stays: "L{a}, l{b}" is a bold "b". Leading spaces are
    // skipped, a tab is not. The length 11 keeps the bytes after the zero in the input.
    const Case cases[] = {
        {"", {}},
        {"l{a}", left("a")},
        {"l{}", left("")},
        {"r{x}, l{y}", leftAndRight},
        {"L{a}, C{b}, R{c}", allBold},
        {"l{a}, l{b}", left("b")},
        {"L{a}, l{b}", left("b", true)},
        {"l{a}, L{b}", left("b", true)},
        {"   r{x}", rightOnly},
        {"\tr{x}", {}},
        {"x{abc}", {}},
        {"l", left("")},
        {"L", left("", true)},
        {"l{abc", left("abc")},
        {"l}abc{", left("")},
        {"lxyz{abc}def", left("abc")},
        {"l{a{b}c}", left("a{b")},
        {"l{a, b}", left("a")},
        {"l{a} c{b}", left("a")},
        {",,l{a},,", left("a")},
        {"l{ two  spaces }", left(" two  spaces ")},
        {"   ,l{a}", left("a")},
        // The field text ends at its first zero, as in its fixed buffer.
        {std::string("l{a}\0, r{b}", 11), left("a")},
        // and at 255 bytes: "l{" and 253 of the 300 characters.
        {"l{" + std::string(300, 'x'), left(std::string(253, 'x'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("field text: " + c.spec);
        EXPECT_EQ(parseFieldSpec(c.spec), c.expected);
    }
}

// Every text the parse passes over gets a sentence; a field that prints as written gets none.
TEST(FieldSpec, WarnsOfWhatDoesNotPrint) {
    struct Case {
        const char* spec;
        std::vector<std::string> warnings;
    };
    // Sentences come in the order of the text, and one spec can give several: "l{a, b}" has an
    // unclosed block and then a stray piece.
    const Case cases[] = {
        {"", {}},
        {"l{%d %t}, C{%F}, r{Page %p/%P}", {}},
        {",,l{a},,", {}},
        {"   r{x}", {}},
        {"l{}", {}},
        {"My listing of %f",
         {"\"My listing of %f\" is outside any block and does not print (a block is l{...}, "
          "c{...} or r{...})"}},
        {"l{abc", {"\"l{abc\" has no closing \"}\": the block runs to the next comma or the end"}},
        {"l{a} c{b}", {"\"c{b}\" after a block does not print (blocks are separated by commas)"}},
        {"lxyz{abc}", {"in \"lxyz{abc}\" the text before \"{\" does not print"}},
        {"L", {"\"L\" has no {...} and prints nothing"}},
        {"l}abc{", {"\"l}abc{\" has its \"}\" before its \"{\" and prints nothing"}},
        {"\tr{x}, c{y}",
         {"\"\tr{x}\" is outside any block and does not print (a block is l{...}, c{...} or "
          "r{...})"}},
        {"l{a, b}",
         {"\"l{a\" has no closing \"}\": the block runs to the next comma or the end",
          "\"b}\" is outside any block and does not print (a block is l{...}, c{...} or "
          "r{...})"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fieldSpecWarnings(c.spec), c.warnings) << c.spec;
}

}  // namespace
}  // namespace quillet
