/*
 * Draws frames on a recording device and compares the calls it received, so no real output is
 * needed. One test looks only at the corner points, to show how a stroke is kept on the page; the
 * other two compare the whole sequence of calls for a plain and a shaded frame. The device keeps
 * its log until it is cleared, so each test clears it after its own setup and before drawing.
 */
#include "render/frame.h"
#include "support/fixed_pitch_metrics.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "support/recording_device.h"

namespace quillet {
namespace {

constexpr SIZEL kPage{20000, 28000};

class Frame : public ::testing::Test {
protected:
    std::vector<std::string> callLog() const {
        std::vector<std::string> log;
        for (const RecordedCall& call : device.calls())
            log.push_back(call.toString());
        return log;
    }

    // Gives the points of the latest polyline, or an empty list if none was drawn, so that a
    // missing outline fails the comparison instead of calling back() on an empty vector.
    std::vector<POINTL> outline() const {
        const std::vector<RecordedCall> lines = device.callsNamed("polyLine");
        return lines.empty() ? std::vector<POINTL>{} : lines.back().points;
    }

    // Has to stay above the device, which is constructed from it: members are initialised in the
    // order of their declaration.
    FixedPitchMetrics metrics;
    RecordingDevice device{kPage, metrics};
};

// The stroke reaches half its width to both sides of the outline, so the sides are held that far
// inside the page. Width 31 gives a half of 16 and limits of 16 to 19984 across. Left and bottom
// are only ever raised and right and top only lowered, without sorting them: with INT32_MAX the
// half is 1073741824, and the right side ends at 20000 - 1073741824 = -1073721824, far left of the
// left one.
TEST_F(Frame, KeepsTheWholeStrokeOnThePage) {
    struct Case {
        const char* name;
        RECTL rect;
        int32_t lineWidth;
        RECTL drawn;
    };
    const Case cases[] = {
        {"page edges, width 40", {0, 0, 20000, 28000}, 40, {20, 20, 19980, 27980}},
        {"odd width rounds the half up", {0, 0, 20000, 28000}, 31, {16, 16, 19984, 27984}},
        {"inside the limits", {100, 200, 1000, 2000}, 40, {100, 200, 1000, 2000}},
        {"exactly at the limits", {20, 20, 19980, 27980}, 40, {20, 20, 19980, 27980}},
        {"only the crossing side moves", {5, 200, 1000, 2000}, 40, {20, 200, 1000, 2000}},
        {"sides in reverse order", {500, 600, 100, 200}, 30, {500, 600, 100, 200}},
        // Widths at the ends of the range must not overflow the limits.
        {"huge width", {0, 0, 0, 0}, INT32_MAX, {1073741824, 1073741824, -1073721824, -1073713824}},
        {"negative width", {0, 0, INT32_MAX, INT32_MAX}, INT32_MIN, {0, 0, 1073761824, 1073769824}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device.clear();
        drawFrame(device, c.rect.xLeft, c.rect.yBottom, c.rect.xRight, c.rect.yTop, c.lineWidth, 0);
        const RECTL& d = c.drawn;
        // The first corner is repeated at the end because the polyline does not close itself.
        const std::vector<POINTL> expected = {{d.xLeft, d.yBottom},
                                              {d.xLeft, d.yTop},
                                              {d.xRight, d.yTop},
                                              {d.xRight, d.yBottom},
                                              {d.xLeft, d.yBottom}};
        EXPECT_EQ(outline(), expected);
    }
}

TEST_F(Frame, StrokesOneOpenPolylineWithSquareEnds) {
    // White differs from the black that a shaded frame leaves behind, so the last check shows that
    // a plain frame does not touch the area colour.
    device.setAreaColor(CLR_WHITE);
    device.clear();
    device.recordQueries(true);
    drawFrame(device, 100, 200, 1000, 2000, 40, 0);
    const std::vector<std::string> expected = {
        "queryPageSize", "setLineEnd 2",
        "move 100 200",  "setLineWidthGeom 40",
        "beginPath",     "polyLine points=(100,200)(100,2000)(1000,2000)(1000,200)(100,200)",
        "endPath",       "strokePath",
    };
    EXPECT_EQ(callLog(), expected);
    EXPECT_EQ(device.areaColor(), CLR_WHITE);
}

// The outline is built twice, one path for the fill and one for the stroke. The fill comes first
// because it would otherwise cover the inner half of the stroke. Starting from white shows that
// the black at the end is set by drawFrame.
TEST_F(Frame, ShadedFrameFillsPaleGreyBeforeTheStrokeAndEndsInBlack) {
    device.setAreaColor(CLR_WHITE);
    device.clear();
    drawFrame(device, 100, 200, 1000, 2000, 30, 1);
    const std::string path = "polyLine points=(100,200)(100,2000)(1000,2000)(1000,200)(100,200)";
    const std::vector<std::string> expected = {
        "setLineEnd 2",    "move 100 200", "setLineWidthGeom 30",
        "setAreaColor 15", "beginPath",    path,
        "endPath",         "fillPath",     "setAreaColor -1",
        "beginPath",       path,           "endPath",
        "strokePath",
    };
    EXPECT_EQ(callLog(), expected);
    EXPECT_EQ(device.areaColor(), CLR_BLACK);
}

}  // namespace
}  // namespace quillet
