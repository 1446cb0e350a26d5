#include "app/dialog_builder.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <algorithm>

namespace quillet {

namespace {

// Entry fields draw their border outside the rectangle the template gives them, so the
// text keeps the full height of one line.
constexpr int kEntryBorderX = 2;
constexpr int kEntryBorderY = 3;

QWidget* createControl(const ControlSpec& spec, QWidget& parent) {
    const QString text = QString::fromUtf8(spec.text);
    switch (spec.kind) {
        case ControlKind::text:
        case ControlKind::wrappedText: {
            auto* label = new QLabel(text, &parent);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            label->setWordWrap(spec.kind == ControlKind::wrappedText);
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
    return nullptr;
}

QRect placeFor(const ControlSpec& spec, QWidget& widget, QRect rect) {
    if (spec.kind == ControlKind::entryField) {
        return rect.adjusted(-kEntryBorderX, -kEntryBorderY, kEntryBorderX, kEntryBorderY);
    }
    if (spec.kind == ControlKind::checkBox || spec.kind == ControlKind::radioButton) {
        // The style's indicator is wider than the template allowed for: grow to the right
        // rather than cut the text.
        rect.setWidth(std::max(rect.width(), widget.sizeHint().width()));
    }
    return rect;
}

}  // namespace

DialogMetrics metricsOf(const QFont& font) {
    const QFontMetrics fm(font);
    return {fm.averageCharWidth(), fm.height()};
}

QRect dialogRectToPixels(const DialogRect& rect, int dialogHeight, DialogMetrics metrics) {
    const int x = rect.x * metrics.charWidth / 4;
    const int y = (dialogHeight - rect.y - rect.cy) * metrics.charHeight / 8;
    const int cx = rect.cx * metrics.charWidth / 4;
    const int cy = rect.cy * metrics.charHeight / 8;
    return QRect(x, y, cx, cy);
}

QSize dialogSizeToPixels(const DialogRect& frame, DialogMetrics metrics) {
    return QSize(frame.cx * metrics.charWidth / 4, frame.cy * metrics.charHeight / 8);
}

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
    const DialogMetrics metrics = metricsOf(fontFor(dialogFont));
    parent.setFont(fontFor(dialogFont));
    parent.setFixedSize(dialogSizeToPixels(spec.frame, metrics));

    ControlMap controls;
    QWidget* previousStop = nullptr;
    for (const ControlSpec& control : spec.controls) {
        QWidget* widget = createControl(control, parent);
        widget->setFont(fontFor(control.font));
        widget->setGeometry(
            placeFor(control, *widget, dialogRectToPixels(control.rect, spec.frame.cy, metrics)));
        widget->setProperty("controlId", control.id);
        widget->setObjectName(QStringLiteral("control%1").arg(control.id));
        if (widget->focusPolicy() & Qt::TabFocus) {
            if (previousStop != nullptr)
                QWidget::setTabOrder(previousStop, widget);
            previousStop = widget;
        }
        controls[control.id] = widget;
    }
    return controls;
}

}  // namespace quillet
