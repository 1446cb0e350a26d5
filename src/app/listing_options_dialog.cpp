#include "app/listing_options_dialog.h"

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

struct EncodingChoice {
    const char* label;
    const char* name;
};

// The usual ones; any other name iconv knows may be typed.
constexpr EncodingChoice kEncodings[] = {
    {"Each line: UTF-8, else code page 850", ""},
    {"Detect", kEncodingAuto},
    {"UTF-8", "UTF-8"},
    {"Code page 850", "CP850"},
    {"ISO 8859-1 (Latin-1)", "ISO-8859-1"},
    {"ISO 8859-15 (Latin-9)", "ISO-8859-15"},
    {"Windows-1252", "WINDOWS-1252"},
};

}  // namespace

ListingOptionsDialog::ListingOptionsDialog(ListingOptions& listing, QWidget* owner,
                                           int32_t* bigJobSheets, HighlightOptions* highlight)
    : QDialog(owner), listing_(listing), threshold_(bigJobSheets), highlight_(highlight) {
    setWindowTitle(QStringLiteral("More options"));
    expandTabs_ = new QCheckBox(QStringLiteral("&Expand tabs, a stop every"), this);
    tabWidth_ = new QSpinBox(this);
    tabWidth_->setRange(kTabWidthSmallest, kTabWidthLargest);
    tabWidth_->setSuffix(QStringLiteral(" columns"));
    expandTabs_->setChecked(listing.tabWidth > 0);
    tabWidth_->setValue(listing.tabWidth > 0 ? listing.tabWidth : kTabWidthUsual);
    tabWidth_->setEnabled(expandTabs_->isChecked());
    connect(expandTabs_, &QCheckBox::toggled, tabWidth_, &QWidget::setEnabled);

    formFeed_ = new QCheckBox(QStringLiteral("&Form feed starts a new page"), this);
    formFeed_->setChecked(listing.formFeedBreaks);

    pages_ = new QLineEdit(QString::fromStdString(listing.pages), this);
    pages_->setPlaceholderText(QStringLiteral("all; or such as 3-5,9 or 7-"));

    encoding_ = new QComboBox(this);
    encoding_->setEditable(true);
    for (const EncodingChoice& choice : kEncodings)
        encoding_->addItem(QString::fromUtf8(choice.label), QString::fromUtf8(choice.name));
    const int known = encoding_->findData(QString::fromStdString(listing.encoding));
    if (known >= 0)
        encoding_->setCurrentIndex(known);
    else
        encoding_->setEditText(QString::fromStdString(listing.encoding));

    auto* tabs = new QHBoxLayout;
    tabs->addWidget(expandTabs_);
    tabs->addWidget(tabWidth_);
    tabs->addStretch();
    auto* form = new QFormLayout;
    form->addRow(tabs);
    form->addRow(formFeed_);
    form->addRow(QStringLiteral("&Pages:"), pages_);
    form->addRow(QStringLiteral("E&ncoding:"), encoding_);
    if (highlight_ != nullptr)
        addHighlightRows(form);
    if (threshold_ != nullptr) {
        // 0 in the profile: never ask.
        askBigJobs_ = new QCheckBox(QStringLiteral("&Ask before printing more than"), this);
        askBigJobs_->setObjectName(QStringLiteral("askBigJobs"));
        bigJobSheets_ = new QSpinBox(this);
        bigJobSheets_->setObjectName(QStringLiteral("bigJobSheets"));
        bigJobSheets_->setRange(1, kLargestBigJobSheets);
        bigJobSheets_->setSuffix(QStringLiteral(" sheets"));
        askBigJobs_->setChecked(*threshold_ > 0);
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

// Off, detected, or one of the library's languages by the name of its definition; a stored
// name the library no longer knows stays selectable, as it was.
void ListingOptionsDialog::addHighlightRows(QFormLayout* form) {
    highlightLanguage_ = new QComboBox(this);
    highlightLanguage_->setObjectName(QStringLiteral("highlightLanguage"));
    highlightLanguage_->addItem(QStringLiteral("Off"), QString());
    highlightLanguage_->addItem(QStringLiteral("Detect from the file"),
                                QString::fromUtf8(kHighlightAuto));
    for (const LanguageEntry& language : listLanguages()) {
        const std::string stem = language.definition.substr(0, language.definition.rfind(".lang"));
        const std::string name =
            definitionForName(stem) == language.definition || language.names.empty()
                ? stem
                : language.names.front();
        highlightLanguage_->addItem(QString::fromStdString(stem), QString::fromStdString(name));
    }
    const QString current = QString::fromStdString(highlight_->language);
    if (highlightLanguage_->findData(current) < 0)
        highlightLanguage_->addItem(current, current);
    highlightLanguage_->setCurrentIndex(highlightLanguage_->findData(current));

    highlightStyle_ = new QComboBox(this);
    highlightStyle_->setObjectName(QStringLiteral("highlightStyle"));
    highlightStyle_->addItem(QStringLiteral("Colours"));
    highlightStyle_->addItem(QStringLiteral("Black, bold and italic"));
    highlightStyle_->setCurrentIndex(highlight_->style == HighlightStyle::mono ? 1 : 0);
    highlightStyle_->setEnabled(highlightLanguage_->currentIndex() != 0);
    connect(highlightLanguage_, &QComboBox::currentIndexChanged, highlightStyle_,
            [this](int index) { highlightStyle_->setEnabled(index != 0); });
    form->addRow(QStringLiteral("&Highlighting:"), highlightLanguage_);
    form->addRow(QStringLiteral("St&yle:"), highlightStyle_);
}

// A label of the list stands for its name; anything else typed is a name itself.
std::string ListingOptionsDialog::encodingName() const {
    const QString text = encoding_->currentText().trimmed();
    const int index = encoding_->findText(text);
    if (index >= 0)
        return encoding_->itemData(index).toString().toStdString();
    return text.toStdString();
}

std::string ListingOptionsDialog::refusal() const {
    if (const Expected<PageRange> range = PageRange::parse(pages_->text().toStdString()); !range)
        return "Pages: " + range.error();
    if (std::string problem = checkEncodingName(encodingName()); !problem.empty())
        return "Encoding: " + problem;
    return {};
}

void ListingOptionsDialog::apply() {
    if (const std::string problem = refusal(); !problem.empty()) {
        openWarning(this, QString::fromStdString(problem));
        return;
    }
    listing_.tabWidth = expandTabs_->isChecked() ? tabWidth_->value() : 0;
    listing_.formFeedBreaks = formFeed_->isChecked();
    listing_.pages = pages_->text().trimmed().toStdString();
    listing_.encoding = encodingName();
    if (threshold_ != nullptr)
        *threshold_ = askBigJobs_->isChecked() ? bigJobSheets_->value() : 0;
    if (highlight_ != nullptr) {
        highlight_->language = highlightLanguage_->currentData().toString().toStdString();
        highlight_->style =
            highlightStyle_->currentIndex() == 1 ? HighlightStyle::mono : HighlightStyle::color;
    }
    accept();
}

}  // namespace quillet
