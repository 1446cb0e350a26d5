/*
 * Checks where besideDialog puts a second window: to the right of the dialog, else to the left,
 * else narrowed on the side with more room, and always within the screen.
 */
#include "app/window_placement.h"

#include <gtest/gtest.h>

namespace quillet {
namespace {

TEST(WindowPlacement, BesideTheDialogWhereThereIsRoom) {
    const QRect screen(0, 0, 1920, 1080);
    struct Case {
        const char* name;
        QRect dialog;
        QSize wanted;
        int narrowest;
        QRect placed;
    };
    // The gap is 8: a dialog from 100, 700 wide, gives 100 + 700 + 8 = 808, and on the left 1200 -
    // 8 - 620 = 572. Narrowing leaves 1920 - 1308 = 612. With 392 free on the left but 450 needed,
    // the window starts at 0 and overlaps the dialog.
    const Case cases[] = {
        {"right of it", {100, 100, 700, 420}, {620, 820}, 400, {808, 100, 620, 820}},
        {"left of it", {1200, 100, 700, 420}, {620, 820}, 400, {572, 100, 620, 820}},
        {"kept on the screen", {100, 500, 700, 420}, {620, 820}, 400, {808, 260, 620, 820}},
        {"narrowed on the roomier side", {600, 0, 700, 420}, {620, 820}, 400, {1308, 0, 612, 820}},
        {"never narrower than its controls",
         {400, 0, 1400, 420},
         {620, 820},
         450,
         {0, 0, 450, 820}},
        {"taller than the screen", {100, 0, 700, 420}, {620, 1400}, 400, {808, 0, 620, 1080}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(besideDialog(c.dialog, c.wanted, c.narrowest, screen), c.placed) << c.name;
}

}  // namespace
}  // namespace quillet
