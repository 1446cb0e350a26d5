// Where a window the dialog opens goes, so it does not cover the dialog's controls.
#pragma once

#include <QRect>
#include <QSize>

namespace quillet {

// The frame for a window of size wanted beside dialog on a screen whose free area is room:
// right of the dialog, else left of it, else at the screen's edge on the side with more room,
// narrowed to that room but never below narrowest (its controls' width), overlapping the
// dialog as little as it can; at the dialog's top, kept on the screen.
QRect besideDialog(const QRect& dialog, QSize wanted, int narrowest, const QRect& room);

}  // namespace quillet
