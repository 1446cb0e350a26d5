#include "app/job_properties_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <QVBoxLayout>

namespace quillet {

namespace {

QWidget* controlFor(const JobOptionEntry& option, QWidget* parent) {
    const QString current = QString::fromStdString(option.current);
    if (!option.choices.empty()) {
        auto* box = new QComboBox(parent);
        for (const JobChoice& choice : option.choices) {
            const QString label =
                QString::fromStdString(choice.label.empty() ? choice.value : choice.label);
            box->addItem(label, QString::fromStdString(choice.value));
        }
        box->setCurrentIndex(box->findData(current));
        return box;
    }
    if (option.range) {
        auto* spin = new QSpinBox(parent);
        spin->setRange(option.range->first, option.range->second);
        spin->setValue(current.toInt());
        return spin;
    }
    return new QLineEdit(current, parent);
}

QString titleFor(const JobOptionModel& model) {
    QString title = QStringLiteral("Job Properties");
    if (!model.deviceName.empty())
        title += " - " + QString::fromStdString(model.deviceName);
    return title;
}

}  // namespace

JobPropertiesDialog::JobPropertiesDialog(JobOptionModel& model, QWidget* owner)
    : QDialog(owner), model_(model) {
    setWindowTitle(titleFor(model));
    auto* form = new QFormLayout;
    for (const JobOptionEntry& option : model.options) {
        QWidget* control = controlFor(option, this);
        const std::string& label = option.label.empty() ? option.name : option.label;
        form->addRow(QString::fromStdString(label) + ':', control);
        controls_.push_back(control);
    }
    if (model.options.empty())
        form->addRow(new QLabel(tr("This printer has no job options.")));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &JobPropertiesDialog::apply);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

std::string JobPropertiesDialog::valueOf(std::size_t i) const {
    QWidget* control = controls_[i];
    if (auto* box = qobject_cast<QComboBox*>(control))
        return box->currentData().toString().toStdString();
    if (auto* spin = qobject_cast<QSpinBox*>(control))
        return std::to_string(spin->value());
    return static_cast<QLineEdit*>(control)->text().toStdString();
}

void JobPropertiesDialog::apply() {
    std::vector<std::string> values;
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        values.push_back(valueOf(i));
        const std::string refusal = model_.options[i].rejectionOf(values.back());
        if (!refusal.empty()) {
            QMessageBox::warning(this, windowTitle(), QString::fromStdString(refusal));
            controls_[i]->setFocus();
            return;
        }
    }
    for (std::size_t i = 0; i < values.size(); ++i)
        model_.options[i].current = values[i];
    accept();
}

}  // namespace quillet
