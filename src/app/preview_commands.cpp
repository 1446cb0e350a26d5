// The Preview window of the dialog: the job Print! would run, handed over on every change of
// a setting that moves the layout.
#include <QAbstractButton>
#include <QLineEdit>

#include "app/command_rules.h"
#include "app/control_table.h"
#include "app/main_dialog.h"
#include "app/preview_window.h"

namespace quillet {

void MainDialog::openPreview() {
    if (!preview_) {
        preview_ = new PreviewWindow([this](JobSnapshot& job, HCINFO& form,
                                            QString& why) { return previewJob(job, form, why); },
                                     this);
    }
    preview_->show();
    preview_->raise();
    preview_->activateWindow();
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
            connect(static_cast<QAbstractButton*>(widget), &QAbstractButton::toggled, this,
                    &MainDialog::layoutSettingsChanged);
        }
    }
}

void MainDialog::layoutSettingsChanged() {
    if (preview_)
        preview_->settingsChanged();
}

bool MainDialog::previewJob(JobSnapshot& job, HCINFO& form, QString& why) {
    if (printerPending_) {
        why = QStringLiteral("Waiting for the printer to answer\u2026");
        return false;
    }
    std::string tooLong;
    const std::optional<OptionsRecord> options = optionsFromControls(tooLong);
    if (!options) {
        why = QStringLiteral("The %1 field holds more than 255 bytes.")
                  .arg(QString::fromStdString(tooLong));
        return false;
    }
    if (const char* missing = missingArgument(*options)) {
        why = missing == kChooseFileFirst   ? QStringLiteral("Choose a file to see its pages.")
              : missing == kChooseFontFirst ? QStringLiteral("Choose a font to see the pages.")
                                            : QStringLiteral("Choose a printer to see the pages.");
        return false;
    }
    const std::optional<int32_t> points =
        wholePointsFromSizeText(field(id::kSizeField)->text().toStdString());
    if (!points) {
        why = QStringLiteral("The Size field must hold a positive number of points.");
        return false;
    }
    JobRequest request = jobRequest(*options);
    request.settings.font.pointSize = *points * 65536;
    // The preview asks nothing: it shows what the job would print.
    Expected<JobPlan> plan = buildJob(request);
    if (!plan) {
        why = QString::fromStdString(plan.error());
        return false;
    }
    job = std::move(plan->snapshot);
    form = state_.currentForm;
    return true;
}

}  // namespace quillet
