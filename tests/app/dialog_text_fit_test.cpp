// The texts of the three dialogs as they are drawn: each whole, none over another. Run once
// as it is and once more by CTest with a larger font (QT_FONT_DPI) and with QT_SCALE_FACTOR.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/dialog_builder.h"

namespace quillet {
namespace {

QString textOf(QWidget* control) {
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button->text();
    if (auto* group = qobject_cast<QGroupBox*>(control))
        return group->title();
    return {};
}

void setTextOf(QWidget* control, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(control))
        group->setTitle(text);
}

// The box of the pixels the control's text changes, in logical pixels of the control: it
// is drawn once with its text and once with blanks in its place.
QRect drawnTextBox(QWidget* control) {
    const QString text = textOf(control);
    const QImage with = control->grab().toImage();
    // Blanks rather than nothing: a group box draws its frame through an empty title.
    setTextOf(control, QString(text.size(), QLatin1Char(' ')));
    const QImage without = control->grab().toImage();
    setTextOf(control, text);
    if (with.size() != without.size())
        return {};
    int left = with.width(), top = with.height(), right = -1, bottom = -1;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) == without.pixel(x, y))
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return {};
    const double ratio = with.devicePixelRatio();
    auto logical = [ratio](int pixel) { return static_cast<int>(pixel / ratio); };
    return QRect(QPoint(logical(left), logical(top)), QPoint(logical(right), logical(bottom)));
}

// The same control drawn with room to spare: wider, and taller for wrapped text (which
// keeps its width, so its lines break as before).
QSize textSizeWithRoom(QWidget* control) {
    const QSize original = control->size();
    const auto* label = qobject_cast<QLabel*>(control);
    const bool wrapped = label != nullptr && label->wordWrap();
    control->resize(wrapped ? QSize(original.width(), original.height() * 4)
                            : QSize(original.width() * 3, original.height() * 2));
    const QSize size = drawnTextBox(control).size();
    control->resize(original);
    return size;
}

constexpr int kAntialiasSlack = 2;

struct DialogCase {
    const char* name;
    const DialogSpec& spec;
};

TEST(DialogTextFit, EveryTextIsDrawnWholeAndNoTwoOverlap) {
    const DialogCase dialogs[] = {{"main", mainDialogSpec()},
                                  {"Select Printer", printerDialogSpec()},
                                  {"Information Field Syntax", syntaxDialogSpec()}};
    for (const DialogCase& d : dialogs) {
        QWidget dialog;
        const ControlMap controls = buildDialog(d.spec, dialog);
        const QRect inside(QPoint(0, 0), dialog.size());
        struct Drawn {
            int id;
            QRect box;
        };
        std::vector<Drawn> drawn;
        for (const auto& [id, control] : controls) {
            if (textOf(control).trimmed().isEmpty())
                continue;
            const QRect local = drawnTextBox(control);
            ASSERT_FALSE(local.isEmpty()) << d.name << " " << id;
            const QRect box = local.translated(control->pos());
            EXPECT_TRUE(inside.contains(box)) << d.name << " " << id;
            // Antialiasing at another position may add or take a pixel column; a cut text
            // loses at least part of a glyph.
            const QSize roomy = textSizeWithRoom(control);
            EXPECT_LE(std::abs(local.width() - roomy.width()), kAntialiasSlack)
                << d.name << " " << id << ": the text is cut";
            EXPECT_LE(std::abs(local.height() - roomy.height()), kAntialiasSlack)
                << d.name << " " << id << ": the text is cut";
            for (const Drawn& other : drawn) {
                EXPECT_FALSE(box.intersects(other.box))
                    << d.name << ": the texts of " << id << " and " << other.id << " overlap";
            }
            drawn.push_back({id, box});
        }
        EXPECT_GE(drawn.size(), d.spec.controls.size() / 2) << d.name;
        EXPECT_TRUE(textsFit(controls, dialog.size())) << d.name;
    }
}

TEST(DialogTextFit, AnOverlongTextWidensTheDialogInsteadOfOverlapping) {
    // Two wrapped texts one line apart: the first needs two lines at the template's width,
    // so the builder must widen the dialog until it takes one.
    static const ControlSpec kControls[] = {
        {1, ControlKind::wrappedText, "Two short lines of text", {4, 20, 60, 8}},
        {2, ControlKind::wrappedText, "Next text", {4, 10, 60, 8}},
    };
    const DialogSpec spec{1, "t", {0, 0, 70, 30}, ControlFont::helv8, kControls};
    QWidget dialog;
    const ControlMap controls = buildDialog(spec, dialog);
    const QRect first = textBoxOf(*controls.at(1));
    const QRect second = textBoxOf(*controls.at(2));
    EXPECT_FALSE(first.intersects(second));
    const DialogMetrics plain = metricsOf(fontFor(ControlFont::helv8));
    EXPECT_GT(dialog.width(), dialogSizeToPixels(spec.frame, plain).width());
    // Only as much as needed: the vertical unit stays, the text takes one line.
    EXPECT_EQ(dialog.height(), dialogSizeToPixels(spec.frame, plain).height());
    EXPECT_LT(first.height(), 2 * QFontMetrics(fontFor(ControlFont::helv8)).height());
    EXPECT_TRUE(textsFit(controls, dialog.size()));
}

}  // namespace
}  // namespace quillet
