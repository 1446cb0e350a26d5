// Builds a dialog's controls from its template: dialog units to pixels, fonts, limits,
// read-only state and tab order; every control addressable by its id.
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>
#include <map>

#include "app/control_table.h"

class QWidget;

namespace quillet {

// Pixels per 4 horizontal and per 8 vertical dialog units: the dialog font's average
// character width and height.
struct DialogMetrics {
    double charWidth = 0;
    double charHeight = 0;
};

DialogMetrics metricsOf(const QFont& font);

// Dialog units have their origin at the lower left of a dialog dialogHeight units high;
// widget pixels at the upper left.
QRect dialogRectToPixels(const DialogRect& rect, int dialogHeight, DialogMetrics metrics);
QSize dialogSizeToPixels(const DialogRect& frame, DialogMetrics metrics);

QFont fontFor(ControlFont font);

using ControlMap = std::map<int, QWidget*>;

// Creates every control of spec as a child of parent, in template order, and sizes parent
// to the dialog's frame. Returns the controls by id. When a text does not fit its control
// with the real font, or two texts would overlap, the dialog units grow (the horizontal
// one first, then both) until every text fits.
ControlMap buildDialog(const DialogSpec& spec, QWidget& parent);

// Where a control's text is drawn, in its parent's coordinates; empty for a control
// without text.
QRect textBoxOf(const QWidget& control);

// True when every text of the controls is drawn whole inside its control (or, for a
// push button or group box, leaves room for its frame) and no two texts overlap.
bool textsFit(const ControlMap& controls, const QSize& dialogSize);

// A warning with one OK button over owner, titled as owner is; opened window-modal and
// returns at once (it goes when dismissed).
void openWarning(QWidget* owner, const QString& text);

}  // namespace quillet
