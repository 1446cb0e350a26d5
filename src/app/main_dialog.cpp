#include "app/main_dialog.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QUrl>
#include <algorithm>

#include <unistd.h>

#include "app/command_rules.h"
#include "app/control_table.h"
#include "app/field_text.h"
#include "app/listing_options_dialog.h"
#include "app/qt_password_prompt.h"
#include "base/translation.h"
#include "printer/printer_device.h"
#include "profile/profile.h"
#include "profile/profile_damage.h"

namespace quillet {

namespace {

constexpr int kStatusMargin = 4;
constexpr int kJobPollMilliseconds = 50;

// Clears the whole record before setting the font, so nothing from an earlier font is left in the
// other members.
void setFontAttrsDefaults(FONTDLG& fontinfo) {
    fontinfo = FONTDLG{};
    fontinfo.fAttrs = makeOutlineFattrs("Courier");
}

}  // namespace

MainDialog::MainDialog(AppState& state, DialogServices& services, std::string profilePath,
                       QWidget* parent)
    : QDialog(parent),
      state_(state),
      services_(services),
      profilePath_(std::move(profilePath)),
      passwordPrompt_(std::make_shared<QtPasswordPrompt>(services, this)) {
    const DialogSpec& spec = mainDialogSpec();
    setWindowTitle(QCoreApplication::translate("quillet::Dialog", spec.title));
    controls_ = buildDialog(spec, *this);

    // The progress line, the Cancel button (shown while a job runs) and the "More options"
    // button sit in a row below the template's controls, so they never cover them.
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("jobStatus"));
    cancelButton_ = new QPushButton(tr("Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("cancelJob"));
    cancelButton_->setAutoDefault(false);
    auto* more = new QPushButton(tr("More options\u2026"), this);
    more->setObjectName(QStringLiteral("moreOptions"));
    more->setAutoDefault(false);
    moreOptions_ = more;
    auto* preview = new QPushButton(tr("Preview"), this);
    preview->setObjectName(QStringLiteral("preview"));
    preview->setAutoDefault(false);
    preview->setToolTip(tr("The pages as Print! prints them (Ctrl+P)"));
    previewButton_ = preview;
    // After a PDF was saved, in the Cancel button's place: open it or its folder.
    auto* output = new QPushButton(tr("Open PDF"), this);
    output->setObjectName(QStringLiteral("openOutput"));
    output->setAutoDefault(false);
    auto* outputMenu = new QMenu(output);
    openPdfAction_ = outputMenu->addAction(tr("Open the PDF"));
    showFolderAction_ = outputMenu->addAction(tr("Show its folder"));
    for (QAction* action : {openPdfAction_, showFolderAction_}) {
        connect(action, &QAction::triggered, this,
                [action] { QDesktopServices::openUrl(action->data().toUrl()); });
    }
    output->setMenu(outputMenu);
    outputButton_ = output;
    const QSize table = size();
    const int lineHeight =
        std::max({status_->fontMetrics().height(), cancelButton_->sizeHint().height(),
                  more->sizeHint().height()});
    const int moreWidth = more->sizeHint().width();
    const int previewWidth = preview->sizeHint().width();
    const int cancelWidth = std::max(cancelButton_->sizeHint().width(), output->sizeHint().width());
    const int moreLeft = table.width() - kStatusMargin - moreWidth;
    const int previewLeft = moreLeft - kStatusMargin - previewWidth;
    const int cancelLeft = previewLeft - kStatusMargin - cancelWidth;
    // The status wraps onto as many lines as a message needs and the window grows below
    // the template for them; the buttons stay on its first line.
    status_->setWordWrap(true);
    status_->setTextFormat(Qt::PlainText);
    status_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    tableWidth_ = table.width();
    tableHeight_ = table.height();
    rowHeight_ = lineHeight;
    status_->setGeometry(kStatusMargin, table.height() + kStatusMargin / 2,
                         cancelLeft - 2 * kStatusMargin, lineHeight);
    cancelButton_->setGeometry(cancelLeft, table.height() + kStatusMargin / 2, cancelWidth,
                               lineHeight);
    preview->setGeometry(previewLeft, table.height() + kStatusMargin / 2, previewWidth, lineHeight);
    more->setGeometry(moreLeft, table.height() + kStatusMargin / 2, moreWidth, lineHeight);
    output->setGeometry(cancelButton_->geometry());
    cancelButton_->hide();
    output->hide();
    connect(cancelButton_, &QPushButton::clicked, this, &MainDialog::cancelJobs);
    connect(more, &QAbstractButton::clicked, this, &MainDialog::editListingOptions);
    connect(preview, &QAbstractButton::clicked, this, &MainDialog::openPreview);
    // Nothing else in the dialog takes Ctrl+P (its entry fields have no use for it), and a
    // user who means "print" by it sees the pages instead of spending paper.
    auto* previewKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this);
    connect(previewKey, &QShortcut::activated, this, &MainDialog::openPreview);
    fitStatus();

    // Return in any entry field prints, as in every print dialog; a focused button still
    // takes Return itself.
    static_cast<QPushButton*>(button(id::kPrint))->setDefault(true);

    for (const ControlSpec& spec_control : spec.controls) {
        if (spec_control.kind != ControlKind::pushButton)
            continue;
        const int commandId = spec_control.id;
        connect(button(commandId), &QAbstractButton::clicked, this,
                [this, commandId] { command(commandId); });
    }
    connect(button(id::kEnableBottom), &QAbstractButton::clicked, this,
            &MainDialog::bottomFieldToggled);
    setUpDropsAndHints();
    watchLayoutSettings();

    ProfileNotes notes;
    const int loaded = loadProfile(state_, profilePath_, &notes);
    if (!notes.empty())
        keepDamagedProfile(notes);
    if (loaded == 1 && state_.currentQueue) {
        restoreFromProfile();
    } else {
        applyFirstStartDefaults();
    }
    fileHistory_ = loadFileHistory(profilePath_);
    // The file to print is never restored.
    setFixedText(state_.options.fileName, "");
    state_.options.fileChosen = 0;
    updateStatus();
}

MainDialog::~MainDialog() {
    // A job still waiting for an answer from this window gets none.
    cancelJobs();
    passwordPrompt_->cancelPending();
    jobs_.waitAll();
    setUps_.waitAll();
    checks_.waitAll();
}

// Returns null for an unknown id. field and button use at() instead, which throws for one.
QWidget* MainDialog::control(int controlId) const {
    const auto found = controls_.find(controlId);
    return found == controls_.end() ? nullptr : found->second;
}

// The cast is not checked at run time, so the id must belong to a line edit; button has the same
// rule for its own kind.
QLineEdit* MainDialog::field(int controlId) const {
    return static_cast<QLineEdit*>(controls_.at(controlId));
}

QAbstractButton* MainDialog::button(int controlId) const {
    return static_cast<QAbstractButton*>(controls_.at(controlId));
}

QString MainDialog::statusText() const {
    return statusPlain_;
}

namespace {

// A path has no spaces to wrap at: a zero-width space after each "/" lets the line break
// there. Only the label shows it; the tooltip and statusText() keep the text as it is.
QString wrappable(const QString& text) {
    QString shown = text;
    shown.replace(QLatin1Char('/'), QStringLiteral("/\u200B"));
    return shown;
}

}  // namespace

void MainDialog::setStatusText(const QString& text) {
    statusPlain_ = text;
    status_->setText(wrappable(text));
    status_->setToolTip(text);
    fitStatus();
}

// The window is as tall as the template plus the status's lines, never less than one line.
void MainDialog::fitStatus() {
    const int width = status_->width();
    const int textHeight = statusPlain_.isEmpty() ? 0 : status_->heightForWidth(width);
    const int height = std::max(rowHeight_, textHeight);
    status_->resize(width, height);
    setFixedSize(tableWidth_, tableHeight_ + height + 2 * kStatusMargin);
}

void MainDialog::editListingOptions() {
    auto* dialog =
        new ListingOptionsDialog(state_.listing, this, &state_.bigJobSheets, &state_.highlight);
    connect(dialog, &QDialog::finished, this, [this, dialog] {
        dialog->deleteLater();
        updateStatus();
        layoutSettingsChanged();
    });
    dialog->open();
}

void MainDialog::restoreFromProfile() {
    setUpPrinter(false);
    field(id::kLeftMargin)->setText(QString::fromUtf8(state_.margins.left));
    field(id::kRightMargin)->setText(QString::fromUtf8(state_.margins.right));
    field(id::kTopMargin)->setText(QString::fromUtf8(state_.margins.top));
    field(id::kBottomMargin)->setText(QString::fromUtf8(state_.margins.bottom));

    state_.familyName = state_.fontinfo.familyName.value_or("");
    showFontFields();
    state_.options.fontChosen = 1;

    const OptionsRecord& options = state_.options;
    // Only the low 16 bits of each stored state count.
    auto ticked = [](int32_t value) { return (value & 0xFFFF) != 0; };
    // A profile saved before any Print! holds neither layout: one page per sheet, as the
    // command line prints it.
    const bool neither = !ticked(options.oneSided) && !ticked(options.twoSided);
    button(id::kOneSided)->setChecked(neither || ticked(options.oneSided));
    button(id::kTwoSided)->setChecked(ticked(options.twoSided));
    button(id::kEnableBottom)->setChecked(ticked(options.bottomEnabled));
    button(id::kAlternateMargins)->setChecked(ticked(options.alternateMargins));
    button(id::kLineNumbers)->setChecked(ticked(options.lineNumbers));
    button(id::kWrapLines)->setChecked(ticked(options.wrapLines));
    button(id::kShadeTitle)->setChecked(ticked(options.shadeTitle));
    field(id::kBottomField)->setEnabled(options.bottomEnabled != 0);
    field(id::kTitleField)->setText(fieldTextFromRecord(fixedText(options.titleSpec)));
    field(id::kBottomField)->setText(fieldTextFromRecord(fixedText(options.bottomSpec)));
    // Show the start of a long field text, where its first block is.
    field(id::kTitleField)->setCursorPosition(0);
    field(id::kBottomField)->setCursorPosition(0);
}

// Used when there is no usable profile. It sets the controls and the matching flags in the record
// together, because setChecked does not run bottomFieldToggled.
void MainDialog::applyFirstStartDefaults() {
    setFontAttrsDefaults(state_.fontinfo);
    state_.familyName.clear();
    button(id::kOneSided)->setChecked(true);
    button(id::kEnableBottom)->setChecked(false);
    button(id::kAlternateMargins)->setChecked(false);
    field(id::kBottomField)->setEnabled(false);
    state_.options.bottomEnabled = 0;
    state_.options.fontChosen = 0;
    state_.options.printerChosen = 0;
    state_.options.fileChosen = 0;
}

void MainDialog::bottomFieldToggled() {
    const bool enabled = button(id::kEnableBottom)->isChecked();
    state_.options.bottomEnabled = enabled ? 1 : 0;
    field(id::kBottomField)->setEnabled(enabled);
}

void MainDialog::command(int commandId) {
    // The event loop in waitForJobs still delivers clicks after shutDown has begun; without this
    // test they could start new work during the shutdown.
    if (closing_)
        return;
    switch (commandId) {
        case id::kFileChoose:
            chooseFile();
            break;
        case id::kFontChoose:
            chooseFont();
            break;
        case id::kAutoSize:
            autoSize();
            break;
        case id::kPrint:
            print();
            break;
        case id::kSelectPrinter:
            selectPrinter();
            break;
        case id::kSyntaxHelp:
            services_.showSyntaxHelp(this);
            break;
        case id::kJobProperties:
            editJobProperties();
            break;
        default:
            break;
    }
}

void MainDialog::showError(const QString& title, const QString& text,
                           std::function<void()> closed) {
    services_.showMessage(this, MessageKind::error, title, text, std::move(closed));
}

void MainDialog::closeEvent(QCloseEvent* event) {
    // The window goes only through done() once shutting down has finished; until then the
    // event loop keeps running, so the jobs' progress and a password they ask for still
    // reach the user.
    event->ignore();
    if (closing_ || askingToClose_)
        return;
    if (!printToken_) {
        shutDown();
        return;
    }
    askingToClose_ = true;
    services_.askQuestion(this, QStringLiteral("Quillet/2"),
                          tr("A job is still printing. Cancel it and close, or let it "
                             "finish and close then?"),
                          tr("Cancel and close"), tr("Wait, then close"), [this](bool cancel) {
                              askingToClose_ = false;
                              if (cancel)
                                  cancelJobs();
                              shutDown();
                          });
}

// Escape arrives here. QDialog::reject is deliberately not called, so the key cancels jobs that
// have not reported yet and never closes the window.
void MainDialog::reject() {
    if (unreportedJobs_ > 0)
        cancelJobs();
}

// Either token may be null when no such job is running. This does not wait for the jobs to end;
// the destructor and shutDown do that separately.
void MainDialog::cancelJobs() {
    for (const std::shared_ptr<CancelToken>& token : {printToken_, autoSizeToken_}) {
        if (token)
            token->cancel();
    }
}

void MainDialog::shutDown() {
    closing_ = true;
    state_.margins.top = marginTextFromField(field(id::kTopMargin)->text());
    state_.margins.left = marginTextFromField(field(id::kLeftMargin)->text());
    state_.margins.right = marginTextFromField(field(id::kRightMargin)->text());
    state_.margins.bottom = marginTextFromField(field(id::kBottomMargin)->text());
    saveSettings([this] {
        // A job counts until its result has been handled here, from the event loop.
        if (unreportedJobs_ == 0) {
            finishShutDown(false);
            return;
        }
        setStatusText(tr("Waiting for the running jobs to finish..."));
        auto* poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [this, poll] {
            if (unreportedJobs_ > 0)
                return;
            poll->deleteLater();
            finishShutDown(true);
        });
        poll->start(kJobPollMilliseconds);
    });
}

void MainDialog::finishShutDown(bool jobsRan) {
    jobs_.waitAll();
    auto end = [this] {
        printer_.reset();
        done(QDialog::Accepted);
    };
    // A job that ended meanwhile may have changed the records (AutoSize's size).
    if (jobsRan)
        saveSettings(end);
    else
        end();
}

// Whatever load found wrong is kept as it was before the first save replaces the file.
void MainDialog::keepDamagedProfile(const std::vector<std::string>& notes) {
    const std::string copy = damagedCopyPathFor(profilePath_);
    std::string said = profileDamageSummary(profilePath_, notes);
    if (::access(profilePath_.c_str(), R_OK) != 0) {
        said += _("; it cannot be read, so nothing is kept");
    } else if (const Status kept = quillet::keepDamagedProfile(profilePath_); kept.ok()) {
        said += formatted(_("; a copy was kept as %1"), {copy});
    } else {
        profileKeepError_ = kept.error();
        said += _("; no copy could be kept, so it will not be saved over");
    }
    profileStatus_ = QString::fromStdString(said);
    updateStatus();
}

// then runs once the user has seen why the settings were not saved, if they were not.
void MainDialog::saveSettings(std::function<void()> then) {
    if (!profileKeepError_.empty()) {
        showError(tr("Error - Settings not saved"),
                  tr("%1 was damaged and could not be kept, so it was not saved "
                     "over: %2")
                      .arg(QString::fromStdString(profilePath_),
                           QString::fromStdString(profileKeepError_)),
                  std::move(then));
        return;
    }
    keepCaptureInRecord();
    Status saved = saveProfile(state_, profilePath_);
    if (saved)
        saved = saveFileHistory(fileHistory_, profilePath_);
    if (saved)
        return then();
    showError(tr("Error - Settings not saved"),
              tr("The settings could not be saved to %1: %2")
                  .arg(QString::fromStdString(profilePath_), QString::fromStdString(saved.error())),
              std::move(then));
}

void MainDialog::updateStatus() {
    if (!printStatus_.isEmpty() || !autoSizeStatus_.isEmpty())
        profileStatus_.clear();
    QStringList parts;
    if (!profileStatus_.isEmpty())
        parts << profileStatus_;
    if (!printStatus_.isEmpty())
        parts << printStatus_;
    if (!autoSizeStatus_.isEmpty())
        parts << autoSizeStatus_;
    if (!listingStatus_.isEmpty())
        parts << listingStatus_;
    if (!noteStatus_.isEmpty())
        parts << noteStatus_;
    if (!fieldStatus_.isEmpty())
        parts << fieldStatus_;
    // Settings that change what prints stay in sight while they are set.
    const QString listing =
        QString::fromStdString(listingSummary(state_.listing, state_.highlight));
    if (!listing.isEmpty())
        parts << listing;
    moreOptions_->setToolTip(listing.isEmpty() ? tr("Tabs, form feeds, pages, "
                                                    "encoding, highlighting")
                                               : listing);
    setStatusText(parts.join(QStringLiteral("    ")));
    const bool running = printToken_ || autoSizeToken_;
    cancelButton_->setVisible(running);
    outputButton_->setVisible(!running && !savedPdf_.isEmpty());
}

}  // namespace quillet
