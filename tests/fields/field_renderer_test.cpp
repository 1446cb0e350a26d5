/*
 * Draws title and bottom fields onto a device that records its calls, and checks those calls
 * instead of pixels. The fixture's draw() builds a context from the page number and a fixed clock,
 * runs drawInfoField and hands the recording to drawnTexts, which pairs each text with the
 * character set, box and alignment in force at that moment. Tests set the layout options, and the
 * page where it matters, before drawing. The recording grows from one draw to the next, so a test
 * that compares texts after several draws clears the device first.
 */
#include "fields/field_renderer.h"
#include "support/fixed_clock.h"
#include "support/fixed_pitch_metrics.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "device/text_codec.h"
#include "support/recording_device.h"

namespace quillet {
namespace {

constexpr int32_t kLeftX = 1000;
constexpr int32_t kBaseY = 5000;
constexpr int32_t kRightX = 9000;
// Halfway between the two edges: (1000 + 9000) / 2.
constexpr int32_t kCentreX = 5000;

// One drawn text with the state it was drawn in.
struct Drawn {
    std::string text;
    int32_t x;
    int32_t y;
    int32_t lcid;
    FIXED box;
    int32_t alignment;
    // Compares all fields, so comparing two vectors of Drawn checks text, place and drawing state
    // as well as the order of drawing.
    bool operator==(const Drawn&) const = default;
};

void PrintTo(const Drawn& d, std::ostream* out) {
    *out << '"' << d.text << "\" at (" << d.x << ',' << d.y << ") lcid " << d.lcid << " box "
         << d.box << " align " << d.alignment;
}

// Replays the calls in order and remembers the last value of each setting, as the device would. A
// text drawn before a setting was made shows 0 for it.
std::vector<Drawn> drawnTexts(const RecordingDevice& device) {
    std::vector<Drawn> drawn;
    int32_t lcid = 0;
    FIXED box = 0;
    int32_t alignment = 0;
    for (const RecordedCall& call : device.calls()) {
        if (call.op == "setCharSet")
            lcid = static_cast<int32_t>(call.args[0]);
        if (call.op == "setCharBox") {
            box = static_cast<FIXED>(call.args[0]);
            // Only one side of the box is kept in Drawn, so the other is checked here, on each
            // draw.
            EXPECT_EQ(call.args[0], call.args[1]) << "the character box is square";
        }
        if (call.op == "setTextAlignment") {
            alignment = static_cast<int32_t>(call.args[0]);
            // Likewise the vertical alignment: it is the same for all texts, and Drawn holds just
            // the horizontal one.
            EXPECT_EQ(call.args[1], TA_BOTTOM);
        }
        if (call.op == "charStringAt")
            drawn.push_back({encodeUtf8(call.text), static_cast<int32_t>(call.args[0]),
                             static_cast<int32_t>(call.args[1]), lcid, box, alignment});
    }
    return drawn;
}

class FieldRenderer : public ::testing::Test {
protected:

    // Drops the result of drawInfoField, so a test of the overlap answer has to call that function
    // itself.
    std::vector<Drawn> draw(FieldKind kind, FieldSizeSet sizeSet, int32_t leftX = kLeftX,
                            int32_t rightX = kRightX) {
        FieldContext context;
        context.page = page;
        refreshClockTexts(context, clock);
        drawInfoField(device, options, context, kind, sizeSet, leftX, kBaseY, rightX);
        return drawnTexts(device);
    }

    // Declared before device, which is built from it: members are initialised in the order of
    // declaration.
    FixedPitchMetrics metrics;
    RecordingDevice device{SIZEL{21000, 29700}, metrics};
    // One-digit day, hour, minute and second, so the expected "Dec 01 2003 09:05:03" also shows
    // the zero padding.
    FixedClock clock{DateTime{2003, 12, 1, 9, 5, 3}};
    JobLayout options;
    int32_t page = 0;
};

// Character boxes in 16.16 fixed point, at 35.1 units a point with the fraction cut off. 15 points
// give 526.5, and 526.5 * 65536 = 34504704; 13 points give 456.3, stored as 29904076.
constexpr FIXED kBold15 = 34504704;
constexpr FIXED kNormal13 = 29904076;
constexpr FIXED kBold10 = 23003136;
constexpr FIXED kNormal9 = 20702822;

TEST_F(FieldRenderer, DefinesBothOutlineFontsOnEveryCall) {
    draw(FieldKind::title, FieldSizeSet::large);
    const std::vector<RecordedCall> fonts = device.callsNamed("createLogFont");
    ASSERT_EQ(fonts.size(), 2u);
    EXPECT_EQ(fonts[0].args[0], 3);
    EXPECT_EQ(fonts[0].face, "Helvetica");
    EXPECT_EQ(fonts[1].args[0], 2);
    EXPECT_EQ(fonts[1].face, "Helvetica Bold");
    // Bold comes from the face name alone: both fonts carry the same attributes, with no selection
    // flag set.
    for (const int32_t lcid : {2, 3}) {
        const FATTRS* font = device.font(lcid);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->usRecordLength, 56);
        EXPECT_EQ(font->fsSelection, 0);
        EXPECT_EQ(font->usCodePage, 850);
        EXPECT_EQ(font->fsFontUse, 0x000C);
        EXPECT_EQ(font->lMatch, 0);
    }
}

TEST_F(FieldRenderer, PlacesBlocksByStyleSizeSetAndExchange) {
    struct Case {
        const char* name;
        const char* spec;
        int32_t alternateMargins;
        int32_t pageNumber;
        FieldSizeSet sizeSet;
        std::vector<Drawn> expected;
    };
    // Style and height belong to the position, not to the text. In the first row page 2 is even,
    // so "b" moves left and takes the bold 15-point style, while "a" goes right in normal 13. In
    // "L, r{x}" the empty left block still makes its position bold, and "x" inherits that; the
    // empty text that moves right draws nothing.
    const Case cases[] = {
        {"even page exchanged: texts move, styles stay",
         "L{a}, r{b}",
         1,
         2,
         FieldSizeSet::large,
         {{"b", kLeftX, kBaseY + 50, 2, kBold15, TA_LEFT},
          {"a", kRightX, kBaseY + 75, 3, kNormal13, TA_RIGHT}}},
        {"odd page",
         "L{a}, r{b}",
         1,
         3,
         FieldSizeSet::large,
         {{"a", kLeftX, kBaseY + 50, 2, kBold15, TA_LEFT},
          {"b", kRightX, kBaseY + 75, 3, kNormal13, TA_RIGHT}}},
        {"alternate margins off",
         "L{a}, r{b}",
         0,
         2,
         FieldSizeSet::large,
         {{"a", kLeftX, kBaseY + 50, 2, kBold15, TA_LEFT},
          {"b", kRightX, kBaseY + 75, 3, kNormal13, TA_RIGHT}}},
        {"empty bold left block on an even page",
         "L, r{x}",
         1,
         2,
         FieldSizeSet::large,
         {{"x", kLeftX, kBaseY + 50, 2, kBold15, TA_LEFT}}},
        {"centre only, even page",
         "c{m}",
         1,
         2,
         FieldSizeSet::large,
         {{"m", kCentreX, kBaseY + 75, 3, kNormal13, TA_CENTER}}},
        {"centre only, odd page",
         "c{m}",
         1,
         3,
         FieldSizeSet::large,
         {{"m", kCentreX, kBaseY + 75, 3, kNormal13, TA_CENTER}}},
        {"small set",
         "L{a}, C{b}, r{c}",
         0,
         1,
         FieldSizeSet::small,
         {{"a", kLeftX, kBaseY + 36, 2, kBold10, TA_LEFT},
          {"b", kCentreX, kBaseY + 36, 2, kBold10, TA_CENTER},
          {"c", kRightX, kBaseY + 53, 3, kNormal9, TA_RIGHT}}},
        {"variables expanded before the exchange",
         "l{%p}",
         1,
         4,
         FieldSizeSet::small,
         {{"4", kRightX, kBaseY + 53, 3, kNormal9, TA_RIGHT}}},
        {"the next page of a sheet follows its own parity",
         "l{%p}",
         1,
         5,
         FieldSizeSet::small,
         {{"5", kLeftX, kBaseY + 53, 3, kNormal9, TA_LEFT}}},
        {"empty field", "", 1, 2, FieldSizeSet::large, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the texts of the earlier cases would be compared again.
        device.clear();
        options.titleSpec = c.spec;
        options.alternateMargins = c.alternateMargins;
        page = c.pageNumber;
        EXPECT_EQ(draw(FieldKind::title, c.sizeSet), c.expected);
    }
}

TEST_F(FieldRenderer, BottomFieldUsesItsOwnText) {
    // A different text in the title, so a mix-up of the two fields would show.
    options.titleSpec = "c{title}";
    options.bottomSpec = "R{%d %t}";
    page = 1;
    const std::vector<Drawn> drawn = draw(FieldKind::bottom, FieldSizeSet::large);
    EXPECT_EQ(
        drawn,
        (std::vector<Drawn>{{"Dec 01 2003 09:05:03", kRightX, kBaseY + 50, 2, kBold15, TA_RIGHT}}));
    // The right position's font and box stay selected.
    EXPECT_EQ(device.charSet(), 2);
    EXPECT_EQ(device.charBox(), (SIZEF{kBold15, kBold15}));
}

TEST_F(FieldRenderer, CentreIsHalfwayByIntegerDivision) {
    struct Case {
        int32_t leftX;
        int32_t rightX;
        int32_t centreX;
    };
    // The centre is rounded down, also below zero: -101 / 2 truncated as in C++ would be -50, but
    // -51 is expected, which leftX + (rightX - leftX) / 2 gives. In the last row the width is
    // 4294967295, more than 32 signed bits hold.
    const Case cases[] = {
        {100, 301, 200}, {100, 300, 200}, {-101, 0, -51}, {INT32_MIN, INT32_MAX, -1}};
    options.titleSpec = "c{m}";
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.leftX << ".." << c.rightX);
        device.clear();
        const std::vector<Drawn> drawn =
            draw(FieldKind::title, FieldSizeSet::large, c.leftX, c.rightX);
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].x, c.centreX);
    }
}

TEST_F(FieldRenderer, CodePage850BlockTextIsDrawnAsItsCharacters) {
    // The byte 0x82 alone is not valid UTF-8, so the text is read as code page 850, where it is e
    // acute.
    options.titleSpec = "l{caf\x82}";
    page = 1;
    draw(FieldKind::title, FieldSizeSet::large);
    const std::vector<RecordedCall> texts = device.callsNamed("charStringAt");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, U"caf\u00E9");
}

// The blocks are drawn where they go whatever their widths; the call says when two of them
// overlap (0.6 em a character: 273.78 units at 13 points, the band 1000 to 9000).
TEST_F(FieldRenderer, SaysWhenBlocksOverlap) {
    struct Case {
        const char* spec;
        bool overlap;
    };
    // A right block of one character starts at 9000 - 274 = 8726. The 29 characters of the fourth
    // row end at 1000 + 7940 = 8940 and so reach it. The centred 35 characters run from about 209
    // to 9791 and cover it as well. In bold at 15 points a character is 315.9 wide, so the three
    // short blocks stay far apart.
    const Case cases[] = {
        {"l{abcdefghij}, c{x}", false},                     // left ends at 3738, centre from 4863
        {"l{abcdefghijklmno}, c{x}", true},                 // left ends at 5107
        {"l{abcdefghijklmnopqrstuvwxyzabcdefghi}", false},  // past the edge, but alone
        {"l{abcdefghijklmnopqrstuvwxyzabc}, r{b}", true},   // left reaches the right block
        {"L{abc}, C{def}, R{ghi}", false},
        {"c{abcdefghijklmnopqrstuvwxyzabcdefghi}, r{x}", true},
        {"", false},
    };
    for (const Case& c : cases) {
        options.titleSpec = c.spec;
        FieldContext context;
        refreshClockTexts(context, clock);
        EXPECT_EQ(drawInfoField(device, options, context, FieldKind::title, FieldSizeSet::large,
                                kLeftX, kBaseY, kRightX),
                  c.overlap)
            << c.spec;
    }
    // The drawing is the same either way: every block is drawn where it goes.
    device.clear();
    // Drawn on a cleared device, so the count below covers this call alone: two overlapping
    // blocks, two texts.
    options.titleSpec = "l{abcdefghijklmno}, c{x}";
    EXPECT_EQ(draw(FieldKind::title, FieldSizeSet::large).size(), 2u);
}

}  // namespace
}  // namespace quillet
