/*
 * Turns a DialogSpec into live Qt widgets and finds a scale at which their texts fit. buildDialog
 * first creates all controls with their final fonts, then lets fitControls place them at growing
 * dialog units until textsFit accepts the result, and last fixes the dialog's size with the same
 * units. Placing and checking share labelTextSize and framePadding, so both have to agree on how
 * much room a text takes. Every widget belongs to the parent; the returned map only points to
 * them.
 */
#include "app/dialog_builder.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace quillet {

namespace {

// Entry fields draw their border outside the rectangle the template gives them, so the
// text keeps the full height of one line.
constexpr int kEntryBorderX = 2;
// The entry fields are 7 units high, less than the 8 units of one text line. With a font 16 pixels
// high that is 7 * 16 / 8 = 14 pixels, which these 3 pixels above and below raise to 20.
constexpr int kEntryBorderY = 3;

// Return or Enter on a focused push button presses it. The buttons are not auto-default: an
// auto-default button would also take Return typed into an entry field.
class ReturnPressesButton : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning false passes the event on to the button as usual; returning true ends it here, so
    // neither the button nor the dialog around it acts on the same key again.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* button = qobject_cast<QPushButton*>(watched);
        if (button == nullptr || (key != Qt::Key_Return && key != Qt::Key_Enter))
            return false;
        if (button->isEnabled())
            button->click();
        return true;
    }
};

// All controls, group boxes included, become direct children of parent. Template coordinates can
// so be used without an offset for the group, and the radio buttons exclude each other because Qt
// groups them by their common parent.
QWidget* createControl(const ControlSpec& spec, QWidget& parent) {
    const QString text = QCoreApplication::translate("quillet::Dialog", spec.text);
    switch (spec.kind) {
        case ControlKind::text:
        case ControlKind::wrappedText: {
            auto* label = new QLabel(text, &parent);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            label->setWordWrap(spec.kind == ControlKind::wrappedText);
            // QLabel would otherwise guess whether a text is rich text; plain text also keeps what
            // is drawn in line with what QFontMetrics measures.
            label->setTextFormat(Qt::PlainText);
            return label;
        }
        case ControlKind::entryField: {
            auto* field = new QLineEdit(&parent);
            field->setReadOnly(spec.readOnly);
            field->setMaxLength(spec.textLimit > 0 ? spec.textLimit : 32);
            return field;
        }
        case ControlKind::pushButton: {
            auto* button = new QPushButton(text, &parent);
            button->setAutoDefault(false);
            return button;
        }
        case ControlKind::groupBox:
            return new QGroupBox(text, &parent);
        case ControlKind::radioButton:
            return new QRadioButton(text, &parent);
        case ControlKind::checkBox:
            return new QCheckBox(text, &parent);
        case ControlKind::frameRectangle: {
            auto* frame = new QFrame(&parent);
            frame->setFrameShape(QFrame::Box);
            return frame;
        }
        case ControlKind::listBox: {
            auto* list = new QListWidget(&parent);
            list->setSelectionMode(QAbstractItemView::SingleSelection);
            list->setSortingEnabled(false);
            return list;
        }
    }
    // Reached only for a value outside the enumeration. A new ControlKind needs its own case
    // above, since buildDialog uses the returned widget at once.
    return nullptr;
}

// The size a label's text needs: word-wrapped ones within their width.
QSize labelTextSize(const QLabel& label, int width) {
    const QFontMetrics fm(label.font());
    if (!label.wordWrap())
        return QSize(fm.horizontalAdvance(label.text()), fm.height());
    // The huge height leaves only the width to limit the text. A single word wider than the width
    // cannot be broken, so the result may be wider than asked; textsFit then rejects the
    // placement.
    const QRect needed =
        fm.boundingRect(QRect(0, 0, std::max(width, 1), 1 << 20),
                        Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, label.text());
    return needed.size();
}

// Takes the template's rectangle in pixels and enlarges it where the control needs more. Push
// buttons, group boxes, frames and lists keep it unchanged, so their texts gain room only through
// larger dialog units.
QRect placeFor(const ControlSpec& spec, QWidget& widget, QRect rect) {
    if (spec.kind == ControlKind::entryField) {
        return rect.adjusted(-kEntryBorderX, -kEntryBorderY, kEntryBorderX, kEntryBorderY);
    }
    if (spec.kind == ControlKind::checkBox || spec.kind == ControlKind::radioButton) {
        // The style's indicator is wider than the template allowed for: grow to the right
        // rather than cut the text.
        rect.setWidth(std::max(rect.width(), widget.sizeHint().width()));
    }
    if (auto* label = qobject_cast<QLabel*>(&widget)) {
        // A text is never cut: a label grows to its text; whether it then runs into
        // another text is for textsFit to say.
        const QSize needed = labelTextSize(*label, rect.width());
        // A wrapped label keeps its width, as its line breaks depend on it, and grows in height
        // alone.
        if (!label->wordWrap())
            rect.setWidth(std::max(rect.width(), needed.width()));
        rect.setHeight(std::max(rect.height(), needed.height()));
    }
    return rect;
}

// Room a push button's frame and a group box's title indent take beside the text.
int framePadding(const QWidget& widget) {
    const QStyle* style = widget.style();
    if (qobject_cast<const QPushButton*>(&widget)) {
        // The margin is halved before it is doubled, so an odd one loses a pixel: margin 5 and
        // frame width 2 give 2 * (2 + 2) = 8.
        return 2 * (style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &widget) / 2 +
                    style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &widget));
    }
    return 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &widget) +
           QFontMetrics(widget.font()).averageCharWidth() * 2;
}

// Needs an entry in controls for each id of the spec, as at() throws for a missing one. Every call
// starts again from the template's rectangles, so repeated tries do not add up.
void placeControls(const DialogSpec& spec, const ControlMap& controls, DialogMetrics metrics) {
    for (const ControlSpec& control : spec.controls) {
        QWidget* widget = controls.at(control.id);
        widget->setGeometry(
            placeFor(control, *widget, dialogRectToPixels(control.rect, spec.frame.cy, metrics)));
    }
}

// Dialog units grow in steps of a twentieth; the horizontal one up to twice its size.
constexpr int kScaleSteps = 20;
// These limits allow 40/20, twice the base width, and 30/20, one and a half times the base height.
constexpr int kMaxHorizontalSteps = 20;
constexpr int kMaxVerticalSteps = 10;

// Works in double and leaves rounding to the conversion into pixels. A base width of 6 at 3 steps
// gives 6 * 23 / 20 = 6.9; rounding here would make several steps look the same.
DialogMetrics scaled(DialogMetrics base, int horizontalSteps, int verticalSteps) {
    return {base.charWidth * (kScaleSteps + horizontalSteps) / kScaleSteps,
            base.charHeight * (kScaleSteps + verticalSteps) / kScaleSteps};
}

// Places the controls at the smallest dialog units at which every text fits: the
// horizontal unit first, as wider rectangles need fewer lines, then both.
DialogMetrics fitControls(const DialogSpec& spec, const ControlMap& controls, DialogMetrics base) {
    for (int vertical = 0; vertical <= kMaxVerticalSteps; ++vertical) {
        // Starting at vertical keeps the horizontal scale from falling below the vertical one. The
        // tries run (0,0) to (0,20), then (1,1) to (1,20) and so on, so the height grows only
        // after every width has failed.
        for (int horizontal = vertical; horizontal <= kMaxHorizontalSteps; ++horizontal) {
            const DialogMetrics metrics = scaled(base, horizontal, vertical);
            // Must come before the check, which reads the geometry set here. On success the
            // controls already stand at the returned units.
            placeControls(spec, controls, metrics);
            if (textsFit(controls, dialogSizeToPixels(spec.frame, metrics)))
                return metrics;
        }
    }
    // Nothing fits (an absurd font): the largest try, which overlaps least.
    const DialogMetrics largest = scaled(base, kMaxHorizontalSteps, kMaxVerticalSteps);
    placeControls(spec, controls, largest);
    return largest;
}

}  // namespace

// Computes the box from the font and the current geometry without painting, so the control must
// have been placed and given its font before. For a wrapped label the width decides the number of
// lines.
QRect textBoxOf(const QWidget& control) {
    const QRect place = control.geometry();
    const QFontMetrics fm(control.font());
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        if (label->text().isEmpty())
            return {};
        return QRect(place.topLeft(), labelTextSize(*label, place.width()));
    }
    // Has to be tested before QAbstractButton, which is its base class; otherwise a push button
    // would be measured as if it had an indicator.
    if (const auto* button = qobject_cast<const QPushButton*>(&control)) {
        const QSize text(fm.horizontalAdvance(button->text()), fm.height());
        QRect box(QPoint(0, 0), text);
        box.moveCenter(place.center());
        return box;
    }
    // What the size hint holds beyond the text is taken as the indicator and its gap: a hint of 80
    // pixels with a text of 60 puts the text 20 pixels from the left.
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) {
        // Check boxes and radio buttons: the text after the indicator, centred vertically.
        const int indicator = control.sizeHint().width() - fm.horizontalAdvance(button->text());
        QRect box(QPoint(place.left() + std::max(indicator, 0), 0),
                  QSize(fm.horizontalAdvance(button->text()), fm.height()));
        box.moveTop(place.top() + (place.height() - fm.height()) / 2);
        return box;
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(&control)) {
        const int indent = framePadding(control) / 2;
        return QRect(place.topLeft() + QPoint(indent, 0),
                     QSize(fm.horizontalAdvance(group->title()), fm.height()));
    }
    // Entry fields, lists and plain frames have no fixed text; textsFit skips their empty boxes.
    return {};
}

bool textsFit(const ControlMap& controls, const QSize& dialogSize) {
    const QRect dialog(QPoint(0, 0), dialogSize);
    std::vector<QRect> boxes;
    for (const auto& [id, widget] : controls) {
        const QRect box = textBoxOf(*widget);
        if (box.isEmpty())
            continue;
        // Buttons and group boxes are checked by width with their padding, the other texts by
        // lying wholly within the control's geometry.
        const bool framed =
            qobject_cast<QPushButton*>(widget) != nullptr || qobject_cast<QGroupBox*>(widget);
        if (framed && box.width() + framePadding(*widget) > widget->width())
            return false;
        if (!framed && !widget->geometry().contains(box))
            return false;
        if (!dialog.contains(box))
            return false;
        // Each box is compared with those accepted before it, which covers every pair once. A
        // group box contributes only its title, so the controls inside it do not count as
        // overlapping it. Boxes that merely lie side by side do not intersect.
        for (const QRect& other : boxes) {
            if (other.intersects(box))
                return false;
        }
        boxes.push_back(box);
    }
    return true;
}

DialogMetrics metricsOf(const QFont& font) {
    const QFontMetrics fm(font);
    return {static_cast<double>(fm.averageCharWidth()), static_cast<double>(fm.height())};
}

// Each value is cut to whole pixels by itself. With units of 6 by 16 pixels and a dialog height of
// 149, the rectangle {7, 134, 20, 8} becomes x 10 (from 10.5), y 14, width 30 and height 16.
QRect dialogRectToPixels(const DialogRect& rect, int dialogHeight, DialogMetrics metrics) {
    auto pixels = [](int units, double perUnits, int unitsPerCell) {
        return static_cast<int>(units * perUnits / unitsPerCell);
    };
    const int x = pixels(rect.x, metrics.charWidth, 4);
    // rect.y is the lower edge, so the height is subtracted too in order to reach the upper edge
    // Qt counts from.
    const int y = pixels(dialogHeight - rect.y - rect.cy, metrics.charHeight, 8);
    const int cx = pixels(rect.cx, metrics.charWidth, 4);
    const int cy = pixels(rect.cy, metrics.charHeight, 8);
    return QRect(x, y, cx, cy);
}

QSize dialogSizeToPixels(const DialogRect& frame, DialogMetrics metrics) {
    return QSize(static_cast<int>(frame.cx * metrics.charWidth / 4),
                 static_cast<int>(frame.cy * metrics.charHeight / 8));
}

// Qt substitutes another family when Helvetica is not installed, so real text widths are known
// only by measuring.
QFont fontFor(ControlFont font) {
    switch (font) {
        case ControlFont::helv8:
            return QFont(QStringLiteral("Helvetica"), 8);
        case ControlFont::helv9Bold:
            return QFont(QStringLiteral("Helvetica"), 9, QFont::Bold);
        case ControlFont::helv10Bold:
            return QFont(QStringLiteral("Helvetica"), 10, QFont::Bold);
        case ControlFont::system:
            break;
    }
    return QApplication::font();
}

ControlMap buildDialog(const DialogSpec& spec, QWidget& parent) {
    const ControlFont dialogFont = spec.font;
    parent.setFont(fontFor(dialogFont));

    ControlMap controls;
    // One filter serves all push buttons and is deleted with parent.
    auto* returnPresses = new ReturnPressesButton(&parent);
    QWidget* previousStop = nullptr;
    for (const ControlSpec& control : spec.controls) {
        QWidget* widget = createControl(control, parent);
        // Fonts must be set before fitControls runs, as size hints and text measurements depend on
        // them.
        widget->setFont(fontFor(control.font));
        widget->setProperty("controlId", control.id);
        widget->setObjectName(QStringLiteral("control%1").arg(control.id));
        if (control.kind == ControlKind::pushButton)
            widget->installEventFilter(returnPresses);
        // Only controls that accept the Tab key are chained; labels and group boxes between them
        // are passed over, so in the main dialog 103 is followed by 105.
        if (widget->focusPolicy() & Qt::TabFocus) {
            if (previousStop != nullptr)
                QWidget::setTabOrder(previousStop, widget);
            previousStop = widget;
        }
        controls[control.id] = widget;
    }
    // Runs after the loop because overlaps can be judged only once every control exists.
    const DialogMetrics metrics = fitControls(spec, controls, metricsOf(fontFor(dialogFont)));
    parent.setFixedSize(dialogSizeToPixels(spec.frame, metrics));
    return controls;
}

// owner must not be null, as its title is read. The box is on the heap because open() returns
// while it is still showing; it deletes itself on closing, or goes with owner if that is destroyed
// first.
void openWarning(QWidget* owner, const QString& text) {
    auto* box =
        new QMessageBox(QMessageBox::Warning, owner->windowTitle(), text, QMessageBox::Ok, owner);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

}  // namespace quillet
