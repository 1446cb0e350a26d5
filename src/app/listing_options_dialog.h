// "More options": how the file is read and paged (tab stops, form feeds, the pages to
// print, the encoding) and, when given, syntax highlighting and how many sheets Print!
// prints without asking first; applied only on OK.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/listing_descriptors.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLineEdit;
class QSpinBox;
class QWidget;

namespace quillet {

class ListingOptionsDialog : public QDialog {
    Q_OBJECT
public:
    ListingOptionsDialog(ListingOptions& listing, QWidget* owner, int32_t* bigJobSheets = nullptr,
                         HighlightOptions* highlight = nullptr);

    // The controls of single options (listing_descriptors.h), by the option's name.
    QCheckBox* expandTabs() const { return row("tab-width").check; }
    QSpinBox* tabWidth() const { return row("tab-width").number; }
    QCheckBox* formFeed() const { return row("form-feed").check; }
    QLineEdit* pages() const { return row("pages").line; }
    QComboBox* encoding() const { return row("encoding").list; }
    // Null when the dialog was not given the threshold.
    QCheckBox* askBigJobs() const { return askBigJobs_; }
    QSpinBox* bigJobSheets() const { return bigJobSheets_; }
    // Null when the dialog was not given the highlighting.
    QComboBox* highlightLanguage() const { return row("highlight").list; }
    QComboBox* highlightStyle() const { return row("style").list; }

    // One option's controls; all null for an option the dialog does not show.
    struct Row {
        const ListingDescriptor* option = nullptr;
        QCheckBox* check = nullptr;
        QSpinBox* number = nullptr;
        QLineEdit* line = nullptr;
        QComboBox* list = nullptr;
        QWidget* main() const;  // the control that holds the value, or switches it
    };
    Row row(std::string_view name) const;
    const std::vector<Row>& rows() const { return rows_; }

    // Why the values cannot be used, naming the field; empty when they can.
    std::string refusal() const;
    // Writes the values and ends the dialog when they can be used; otherwise says which
    // field is wrong and stays open.
    void apply();

private:
    Row addRow(const ListingDescriptor& option, const std::string& text, QFormLayout* form);
    void addLanguages(QComboBox* list);
    // The option's value as stored text, as the controls show it now.
    std::string valueOf(const Row& row) const;

    ListingOptions& listing_;
    int32_t* threshold_;
    QCheckBox* askBigJobs_ = nullptr;
    QSpinBox* bigJobSheets_ = nullptr;
    HighlightOptions* highlight_;
    std::vector<Row> rows_;
};

}  // namespace quillet
