/*
 * Builds a form from a printer's job options, one row per option, and writes the edited values
 * back to the model on OK. The kind of control follows from the option's data: a list for choices,
 * a spin box for a range, a text line otherwise, and reading a value back depends on that same
 * rule. Controls and browse buttons are kept in lists that share the index of model.options, so
 * all three must stay in step. OK checks the values one after another and stores them when none
 * was refused, while Cancel leaves the model as it was.
 */
#include "app/job_properties_dialog.h"
#include "base/translation.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/dialog_builder.h"
#include "printer/pdf_printer_device.h"
#include "profile/file_history.h"

namespace quillet {

namespace {

// "sides" here is the paper's two sides, not the dialog's one-sided/two-sided layout.
constexpr char kSidesHint[] =
    QT_TRANSLATE_NOOP("quillet::JobPropertiesDialog", "print on both sides of the paper");

// Choices are tested before the range, so an option with both gets a list. valueOf relies on these
// being the only three kinds of control.
QWidget* controlFor(const JobOptionEntry& option, QWidget* parent) {
    const QString current = QString::fromStdString(option.current);
    if (!option.choices.empty()) {
        auto* box = new QComboBox(parent);
        for (const JobChoice& choice : option.choices) {
            // Our own labels are in the catalogue; the server's come in its language.
            const QString label = QString::fromUtf8(choice.label.empty() ? choice.value.c_str()
                                                                         : _(choice.label.c_str()));
            box->addItem(label, QString::fromStdString(choice.value));
        }
        // The match is on the stored value, not the label. If current is none of the choices,
        // findData gives -1 and the box shows no selection.
        box->setCurrentIndex(box->findData(current));
        return box;
    }
    if (option.range) {
        auto* spin = new QSpinBox(parent);
        spin->setRange(option.range->first, option.range->second);
        // Text that is not a number becomes 0, and the spin box then moves it into the range: with
        // 1 to 99 it shows 1.
        spin->setValue(current.toInt());
        return spin;
    }
    return new QLineEdit(current, parent);
}

// The queue's name, which the user chose it by; the driver's device name says little
// ("Generic PDF Printer") and is the same for many queues.
QString printerName(const JobOptionModel& model) {
    if (!model.queueName.empty())
        return QString::fromStdString(model.queueName);
    return model.deviceName.empty() ? JobPropertiesDialog::tr("this printer")
                                    : QString::fromStdString(model.deviceName);
}

// The default folder chooser. It returns at once and calls chosen later, with an empty string when
// the user cancels.
void chooseFolderWithQt(QWidget* owner, const QString& start,
                        std::function<void(const QString&)> chosen) {
    const QString folder =
        QString::fromStdString(usableFolder(start.toStdString(), QDir::homePath().toStdString()));
    auto* dialog = new QFileDialog(owner, JobPropertiesDialog::tr("Output folder"), folder);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    // The finished signal comes for both OK and Cancel, so the dialog is deleted and the caller
    // answered either way. chosen is copied, as the function has returned by then.
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, chosen](int result) {
        dialog->deleteLater();
        const QStringList folders = dialog->selectedFiles();
        chosen(result == QDialog::Accepted && !folders.isEmpty() ? folders.front() : QString());
    });
    dialog->open();
}

}  // namespace

JobPropertiesDialog::JobPropertiesDialog(JobOptionModel& model, QWidget* owner,
                                         FolderChooser chooseFolder)
    : QDialog(owner),
      model_(model),
      chooseFolder_(chooseFolder ? std::move(chooseFolder) : FolderChooser(chooseFolderWithQt)) {
    setWindowTitle(model.deviceName.empty() && model.queueName.empty()
                       ? tr("Job Properties")
                       : tr("Job Properties - %1").arg(printerName(model)));
    title_ = new QLabel(tr("Job properties of %1").arg(printerName(model)), this);
    title_->setObjectName(QStringLiteral("jobPropertiesTitle"));
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);

    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // rowFor adds one entry to browseButtons_ and the loop one to controls_, which keeps both
    // aligned with the options.
    for (std::size_t i = 0; i < model.options.size(); ++i) {
        const JobOptionEntry& option = model.options[i];
        QWidget* control = nullptr;
        QWidget* row = rowFor(i, control);
        auto* label = new QLabel(QString::fromUtf8(option.label.empty() ? option.name.c_str()
                                                                        : _(option.label.c_str())) +
                                     ':',
                                 this);
        // The buddy is the control, not the row: for the output folder the row is a plain
        // container that could not be edited.
        label->setBuddy(control);
        if (option.name == "sides") {
            label->setToolTip(tr(kSidesHint));
            control->setToolTip(tr(kSidesHint));
        }
        form->addRow(label, row);
        controls_.push_back(control);
    }
    if (model.options.empty())
        form->addRow(new QLabel(tr("This printer has no job options.")));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &JobPropertiesDialog::apply);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title_);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

// Returns the widget to place in the form and passes the control that holds the value back through
// control. They differ for the output folder alone, where the row also holds the Browse button.
QWidget* JobPropertiesDialog::rowFor(std::size_t i, QWidget*& control) {
    const JobOptionEntry& option = model_.options[i];
    control = controlFor(option, this);
    if (option.name != kOutputFolderOption) {
        // A null entry keeps the indices aligned for options without a button.
        browseButtons_.push_back(nullptr);
        return control;
    }
    auto* row = new QWidget(this);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    control->setParent(row);
    auto* browse = new QPushButton(tr("Browse..."), row);
    line->addWidget(control, 1);
    line->addWidget(browse);
    // Holds as long as the output folder option has neither choices nor a range, since controlFor
    // then made a text line.
    auto* field = static_cast<QLineEdit*>(control);
    connect(browse, &QPushButton::clicked, this, [this, field] {
        chooseFolder_(this, field->text(),
                      [field = QPointer<QLineEdit>(field)](const QString& chosen) {
                          // The answer may come after the field has been destroyed, when the
                          // QPointer is null. An empty answer means cancelled and keeps the text.
                          if (field && !chosen.isEmpty())
                              field->setText(chosen);
                      });
    });
    browseButtons_.push_back(browse);
    return row;
}

// Null for an option without a Browse button; an index past the last option throws
// std::out_of_range.
QPushButton* JobPropertiesDialog::browseButton(std::size_t i) const {
    return browseButtons_.at(i);
}

// Gives the value in the form the model stores: the choice's value rather than its translated
// label, or the number as decimal text.
std::string JobPropertiesDialog::valueOf(std::size_t i) const {
    QWidget* control = controls_[i];
    if (auto* box = qobject_cast<QComboBox*>(control))
        return box->currentData().toString().toStdString();
    if (auto* spin = qobject_cast<QSpinBox*>(control))
        return std::to_string(spin->value());
    return static_cast<QLineEdit*>(control)->text().toStdString();
}

// Stops at the first refused value, says why and puts the focus on its control; the dialog stays
// open.
void JobPropertiesDialog::apply() {
    std::vector<std::string> values;
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        values.push_back(valueOf(i));
        const std::string refusal = model_.options[i].rejectionOf(values.back());
        if (!refusal.empty()) {
            openWarning(this, QString::fromStdString(refusal));
            controls_[i]->setFocus();
            return;
        }
    }
    // A second pass, reached when all values were accepted, so a refusal cannot leave the model
    // half changed.
    for (std::size_t i = 0; i < values.size(); ++i)
        model_.options[i].current = values[i];
    accept();
}

}  // namespace quillet
