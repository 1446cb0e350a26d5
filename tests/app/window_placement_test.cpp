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
        QRect placed;
    };
    const Case cases[] = {
        {"right of it", {100, 100, 700, 420}, {620, 820}, {808, 100, 620, 820}},
        {"left of it", {1200, 100, 700, 420}, {620, 820}, {572, 100, 620, 820}},
        {"kept on the screen", {100, 500, 700, 420}, {620, 820}, {808, 260, 620, 820}},
        {"narrowed on the roomier side", {600, 0, 700, 420}, {620, 820}, {1308, 0, 612, 820}},
        {"never below half its width", {400, 0, 1400, 420}, {620, 820}, {0, 0, 392, 820}},
        {"taller than the screen", {100, 0, 700, 420}, {620, 1400}, {808, 0, 620, 1080}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(besideDialog(c.dialog, c.wanted, screen), c.placed) << c.name;
}

}  // namespace
}  // namespace quillet
