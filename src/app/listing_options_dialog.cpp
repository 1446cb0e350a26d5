/*
 * Builds a form from the table of option descriptors and carries each value through it as text. A
 * descriptor's format turns the record into text, addRow loads that text into controls, valueOf
 * reads it back and the descriptor's parse writes it to the record. The rows filled in by the
 * constructor tie each descriptor to its controls, and everything later walks that list. The
 * records belong to the caller and are held by reference or pointer, so they must outlive the
 * dialog; they stay unchanged until apply has found no refusal.
 */
#include "app/listing_options_dialog.h"
#include "base/translation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/dialog_builder.h"
#include "highlight/language_catalog.h"
#include "print/page_range.h"
#include "records/app_state.h"
#include "render/decoded_file.h"

namespace quillet {
namespace {

// "E&ncoding:" names the field "Encoding" in a refusal.
std::string fieldName(const char* label) {
    std::string name;
    for (const char* c = label; *c != 0; ++c) {
        if (*c != '&' && *c != ':')
            name += *c;
    }
    return name;
}

// Whether a control that enables another is on: ticked, or past its first ("off") choice.
bool switchedOn(QWidget* control) {
    if (auto* check = qobject_cast<QCheckBox*>(control))
        return check->isChecked();
    if (auto* list = qobject_cast<QComboBox*>(control))
        return list->currentIndex() != 0;
    // A control that is neither a check box nor a list has no off state, so what depends on it
    // stays enabled.
    return true;
}

}  // namespace

// The check box is tested first because a switched number has both a box and a number, and the box
// decides whether the number counts. An empty row gives null, which the constructor uses to detect
// an option that is not shown.
QWidget* ListingOptionsDialog::Row::main() const {
    if (check != nullptr)
        return check;
    if (line != nullptr)
        return line;
    return list;
}

// Returns a copy, and an empty row for a name not found, so the accessors in the header give null
// instead of failing.
ListingOptionsDialog::Row ListingOptionsDialog::row(std::string_view name) const {
    for (const Row& row : rows_) {
        if (row.option->name == name)
            return row;
    }
    return {};
}

ListingOptionsDialog::ListingOptionsDialog(ListingOptions& listing, QWidget* owner,
                                           int32_t* bigJobSheets, HighlightOptions* highlight)
    : QDialog(owner), listing_(listing), threshold_(bigJobSheets), highlight_(highlight) {
    setWindowTitle(tr("More options"));
    auto* form = new QFormLayout;
    // Stands in when no highlighting was given, because the view needs a record to refer to; the
    // highlight rows are then skipped below.
    const HighlightOptions noHighlight;
    const ListingView shown{listing, highlight != nullptr ? *highlight : noHighlight};
    for (const ListingDescriptor& option : listingDescriptors()) {
        if ((option.group == ListingGroup::highlight && highlight_ == nullptr) ||
            option.group == ListingGroup::commandLine)
            continue;
        rows_.push_back(addRow(option, option.format(shown), form));
    }
    // A second pass, once all rows exist, so an option may depend on one that comes later in the
    // table.
    for (const Row& dependent : rows_) {
        const std::string_view by = dependent.option->control.enabledBy;
        if (by.empty())
            continue;
        QWidget* control = dependent.main();
        QWidget* source = row(by).main();
        if (source == nullptr)
            continue;
        // The signals connected below report only later changes, so the starting state has to be
        // set here.
        control->setEnabled(switchedOn(source));
        if (auto* list = qobject_cast<QComboBox*>(source)) {
            connect(list, &QComboBox::currentIndexChanged, control,
                    [control](int index) { control->setEnabled(index != 0); });
        } else if (auto* check = qobject_cast<QCheckBox*>(source)) {
            connect(check, &QCheckBox::toggled, control, &QWidget::setEnabled);
        }
    }
    if (threshold_ != nullptr) {
        // 0 in the profile: never ask.
        askBigJobs_ = new QCheckBox(tr("&Ask before printing more than"), this);
        askBigJobs_->setObjectName(QStringLiteral("askBigJobs"));
        bigJobSheets_ = new QSpinBox(this);
        bigJobSheets_->setObjectName(QStringLiteral("bigJobSheets"));
        // The box starts at 1 because 0 is stored only by clearing the tick.
        bigJobSheets_->setRange(1, kLargestBigJobSheets);
        bigJobSheets_->setSuffix(tr(" sheets"));
        askBigJobs_->setChecked(*threshold_ > 0);
        // A stored 0 leaves the tick off and shows the default count in the greyed box, ready for
        // when the user ticks it; a stored 40 shows 40, if the range allows it.
        bigJobSheets_->setValue(*threshold_ > 0 ? *threshold_ : kDefaultBigJobSheets);
        bigJobSheets_->setEnabled(askBigJobs_->isChecked());
        connect(askBigJobs_, &QCheckBox::toggled, bigJobSheets_, &QWidget::setEnabled);
        auto* ask = new QHBoxLayout;
        ask->addWidget(askBigJobs_);
        ask->addWidget(bigJobSheets_);
        ask->addStretch();
        form->addRow(ask);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &ListingOptionsDialog::apply);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

ListingOptionsDialog::Row ListingOptionsDialog::addRow(const ListingDescriptor& option,
                                                       const std::string& text, QFormLayout* form) {
    const ListingControl& control = option.control;
    const QString label = QString::fromUtf8(_(control.label));
    const QString value = QString::fromStdString(text);
    Row row{&option};
    switch (control.kind) {
        case ListingControlKind::switchedNumber: {
            // Off is the stored "0"; the number box then shows the usual value, greyed.
            row.check = new QCheckBox(label, this);
            row.number = new QSpinBox(this);
            // The range must come before the value, since a spin box clamps what it is given: with
            // Qt's initial range of 0 to 99, a stored 120 would be cut to 99.
            row.number->setRange(control.smallest, control.largest);
            row.number->setSuffix(QString::fromUtf8(_(control.suffix)));
            // Text that is not a number converts to 0 and so shows as off.
            const int number = value.toInt();
            row.check->setChecked(number > 0);
            row.number->setValue(number > 0 ? number : control.usual);
            row.number->setEnabled(row.check->isChecked());
            connect(row.check, &QCheckBox::toggled, row.number, &QWidget::setEnabled);
            auto* line = new QHBoxLayout;
            line->addWidget(row.check);
            line->addWidget(row.number);
            line->addStretch();
            form->addRow(line);
            break;
        }
        case ListingControlKind::toggle:
            row.check = new QCheckBox(label, this);
            row.check->setChecked(text == "1");
            form->addRow(row.check);
            break;
        case ListingControlKind::text:
            row.line = new QLineEdit(value, this);
            row.line->setPlaceholderText(QString::fromUtf8(_(control.placeholder)));
            form->addRow(label, row.line);
            break;
        case ListingControlKind::editableChoice:
        case ListingControlKind::choice:
        case ListingControlKind::languageChoice: {
            row.list = new QComboBox(this);
            row.list->setEditable(control.kind == ListingControlKind::editableChoice);
            // The label is translated for display while the stored value travels as item data, so
            // the interface language never reaches the record.
            for (const ListingChoice& choice : control.choices)
                row.list->addItem(QString::fromUtf8(_(choice.label)),
                                  QString::fromUtf8(choice.value));
            // The languages must be in the list before the search below, or a stored language
            // would be taken for one no longer offered.
            if (control.kind == ListingControlKind::languageChoice)
                addLanguages(row.list);
            const int known = row.list->findData(value);
            if (known >= 0) {
                row.list->setCurrentIndex(known);
            } else if (control.kind == ListingControlKind::editableChoice) {
                row.list->setEditText(value);
            } else {
                // A stored value no longer offered stays selectable, as it was.
                row.list->addItem(value, value);
                row.list->setCurrentIndex(row.list->count() - 1);
            }
            form->addRow(label, row.list);
            break;
        }
    }
    // Each kind above sets a check box, a line or a list, so there is a main control to name. The
    // size is passed because a string view need not end in a null.
    row.main()->setObjectName(QString::fromUtf8(option.name.data(), option.name.size()));
    return row;
}

// The library's languages by the name of their definition.
void ListingOptionsDialog::addLanguages(QComboBox* list) {
    for (const LanguageEntry& language : listLanguages()) {
        // "python.lang" becomes "python"; a definition without that ending is kept whole, since
        // substr then runs to the end.
        const std::string stem = language.definition.substr(0, language.definition.rfind(".lang"));
        // The stem is stored only if looking it up leads back to this same definition, or if the
        // entry has no other name. Otherwise the entry's first name is stored, because the stem
        // would select a different definition or none.
        const std::string name =
            definitionForName(stem) == language.definition || language.names.empty()
                ? stem
                : language.names.front();
        list->addItem(QString::fromStdString(stem), QString::fromStdString(name));
    }
}

std::string ListingOptionsDialog::valueOf(const Row& row) const {
    switch (row.option->control.kind) {
        case ListingControlKind::switchedNumber:
            // The number left in the greyed box is ignored when the tick is off: 8 with no tick is
            // stored as "0".
            return std::to_string(row.check->isChecked() ? row.number->value() : 0);
        case ListingControlKind::toggle:
            return row.check->isChecked() ? "1" : "0";
        case ListingControlKind::text:
            return row.line->text().trimmed().toStdString();
        case ListingControlKind::editableChoice: {
            // A label of the list stands for its value; anything else typed is a value itself.
            const QString text = row.list->currentText().trimmed();
            // Searched by text rather than taken from the current index, which can still point at
            // the earlier choice after the user has typed something else.
            const int index = row.list->findText(text);
            if (index >= 0)
                return row.list->itemData(index).toString().toStdString();
            return text.toStdString();
        }
        case ListingControlKind::choice:
        case ListingControlKind::languageChoice:
            return row.list->currentData().toString().toStdString();
    }
    return {};
}

// Stops at the first refused row in form order. Greyed rows are checked too, as their values are
// also written.
std::string ListingOptionsDialog::refusal() const {
    for (const Row& row : rows_) {
        const std::string text = valueOf(row);
        const std::string field = fieldName(row.option->control.label);
        switch (row.option->check) {
            case ValueCheck::pageRange:
                if (const Expected<PageRange> range = PageRange::parse(text); !range)
                    return field + ": " + range.error();
                break;
            case ValueCheck::encodingName:
                if (const Status usable = checkEncodingName(text); !usable)
                    return field + ": " + usable.error();
                break;
            case ValueCheck::none:
            case ValueCheck::languageName:  // chosen from the catalogue's list
                break;
        }
    }
    return {};
}

void ListingOptionsDialog::apply() {
    // All rows are checked before any is written, so a refusal leaves the records as they were,
    // without half of the new values.
    if (const std::string problem = refusal(); !problem.empty()) {
        openWarning(this, QString::fromStdString(problem));
        return;
    }
    // Gives the values a highlight record to refer to when the caller passed none; it is dropped
    // on return.
    HighlightOptions unused;
    const ListingValues values{listing_, highlight_ != nullptr ? *highlight_ : unused};
    for (const Row& row : rows_)
        row.option->parse(valueOf(row), values);
    if (threshold_ != nullptr)
        *threshold_ = askBigJobs_->isChecked() ? bigJobSheets_->value() : 0;
    // Comes last because it emits finished, and a handler of that signal may read the records at
    // once, as the main dialog does to refresh its status.
    accept();
}

}  // namespace quillet
