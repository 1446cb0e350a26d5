// The Preview window of the dialog: the job Print! would run, handed over on every change of
// a setting that moves the layout.
#include <QAbstractButton>
#include <QLineEdit>
#include <QScreen>

#include "app/command_rules.h"
#include "app/control_table.h"
#include "app/main_dialog.h"
#include "app/preview_window.h"
#include "app/window_placement.h"

namespace quillet {

void MainDialog::openPreview() {
    if (!preview_) {
        preview_ = new PreviewWindow(
            [this](JobRequest& request, QString& why) { return previewJob(request, why); }, this);
        placeBeside(*preview_);
    }
    preview_->show();
    preview_->raise();
    preview_->activateWindow();
}

// The preview opens beside the dialog, not over the controls it follows.
void MainDialog::placeBeside(QWidget& window) const {
    const QScreen* shown = screen();
    if (shown == nullptr)
        return;
    const QRect frame = besideDialog(frameGeometry(), window.size(),
                                     window.minimumSizeHint().width(), shown->availableGeometry());
    window.resize(frame.size());
    window.move(frame.topLeft());
}

// Every text field and check box of the template may move the layout; the font, the printer,
// its job properties and the listing options say so where they change.
void MainDialog::watchLayoutSettings() {
    for (const ControlSpec& spec : mainDialogSpec().controls) {
        QWidget* widget = control(spec.id);
        if (spec.kind == ControlKind::entryField) {
            connect(static_cast<QLineEdit*>(widget), &QLineEdit::textChanged, this,
                    &MainDialog::layoutSettingsChanged);
        } else if (spec.kind == ControlKind::checkBox || spec.kind == ControlKind::radioButton) {
            // Choosing the other button of an exclusive radio pair toggles both, so this fires
            // twice; the window's pause merges the two into one layout.
            connect(static_cast<QAbstractButton*>(widget), &QAbstractButton::toggled, this,
                    &MainDialog::layoutSettingsChanged);
        }
    }
}

void MainDialog::layoutSettingsChanged() {
    if (preview_)
        preview_->settingsChanged();
}

// Only what the controls hold: the job builder, which reads the file, runs on the preview's
// thread.
bool MainDialog::previewJob(JobRequest& request, QString& why) {
    if (printerPending_) {
        why = tr("Waiting for the printer to answer\u2026");
        return false;
    }
    Expected<JobSettings> settings = settingsFromControls();
    if (!settings) {
        why = QString::fromStdString(settings.error());
        return false;
    }
    if (const char* missing = missingArgument(state_.options)) {
        why = missing == kChooseFileFirst   ? tr("Choose a file to see its pages.")
              : missing == kChooseFontFirst ? tr("Choose a font to see the pages.")
                                            : tr("Choose a printer to see the pages.");
        return false;
    }
    const std::optional<int32_t> points =
        wholePointsFromSizeText(field(id::kSizeField)->text().toStdString());
    if (!points) {
        why = tr("The Size field must hold a positive number of points.");
        return false;
    }
    request = jobRequest(*settings);
    request.settings.font.pointSize = *points * 65536;
    return true;
}

}  // namespace quillet
