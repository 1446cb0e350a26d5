// "More options": how the file is read and paged (tab stops, form feeds, the pages to
// print, the encoding) and, when given, syntax highlighting and how many sheets Print!
// prints without asking first; applied only on OK.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

#include "records/highlight_options.h"
#include "records/listing_options.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLineEdit;
class QSpinBox;

namespace quillet {

class ListingOptionsDialog : public QDialog {
    Q_OBJECT
public:
    ListingOptionsDialog(ListingOptions& listing, QWidget* owner, int32_t* bigJobSheets = nullptr,
                         HighlightOptions* highlight = nullptr);

    QCheckBox* expandTabs() const { return expandTabs_; }
    QSpinBox* tabWidth() const { return tabWidth_; }
    QCheckBox* formFeed() const { return formFeed_; }
    QLineEdit* pages() const { return pages_; }
    QComboBox* encoding() const { return encoding_; }
    // Null when the dialog was not given the threshold.
    QCheckBox* askBigJobs() const { return askBigJobs_; }
    QSpinBox* bigJobSheets() const { return bigJobSheets_; }
    // Null when the dialog was not given the highlighting.
    QComboBox* highlightLanguage() const { return highlightLanguage_; }
    QComboBox* highlightStyle() const { return highlightStyle_; }

    // Why the values cannot be used, naming the field; empty when they can.
    std::string refusal() const;
    // Writes the values and ends the dialog when they can be used; otherwise says which
    // field is wrong and stays open.
    void apply();

private:
    std::string encodingName() const;
    void addHighlightRows(QFormLayout* form);

    ListingOptions& listing_;
    QCheckBox* expandTabs_;
    QSpinBox* tabWidth_;
    QCheckBox* formFeed_;
    QLineEdit* pages_;
    QComboBox* encoding_;
    int32_t* threshold_;
    QCheckBox* askBigJobs_ = nullptr;
    QSpinBox* bigJobSheets_ = nullptr;
    HighlightOptions* highlight_;
    QComboBox* highlightLanguage_ = nullptr;
    QComboBox* highlightStyle_ = nullptr;
};

}  // namespace quillet
