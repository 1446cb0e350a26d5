/*
 * Computes a window's frame next to a dialog from rectangles alone, trying the right side, then
 * the left, then an overlap at the screen's edge.
 */
#include "app/window_placement.h"

#include <algorithm>

namespace quillet {

namespace {

constexpr int kGap = 8;

}  // namespace

QRect besideDialog(const QRect& dialog, QSize wanted, int narrowest, const QRect& room) {
    QSize size = wanted.boundedTo(room.size());
    const int rightRoom = room.right() - dialog.right() - kGap;
    const int leftRoom = dialog.left() - room.left() - kGap;
    int x = 0;
    if (rightRoom >= size.width()) {
        // QRect::right() is the last column inside, hence the 1: a dialog ending at 399 puts the
        // window at 408.
        x = dialog.right() + 1 + kGap;
    } else if (leftRoom >= size.width()) {
        x = dialog.left() - kGap - size.width();
    } else if (rightRoom >= leftRoom) {
        size.setWidth(std::min(size.width(), std::max(rightRoom, narrowest)));
        x = room.right() + 1 - size.width();
    } else {
        size.setWidth(std::min(size.width(), std::max(leftRoom, narrowest)));
        x = room.left();
    }
    // The height was bounded to the room above, so the upper limit never falls below the lower
    // one, as std::clamp requires.
    const int y = std::clamp(dialog.top(), room.top(), room.bottom() + 1 - size.height());
    return QRect(QPoint(x, y), size);
}

}  // namespace quillet
