/*
 * Shows the job as pictures of its pages, laid out and drawn by a worker while the window handles
 * moving, zoom and messages. A refresh asks the job source for a request, raises the generation
 * number and hands the request to the worker; the worker's reports come back as queued calls, and
 * those of an older generation are dropped. Each view request works out a scale, then either cuts
 * the page from the sheet picture already held or asks the worker for a new one. With whole sheets
 * shown, the current page is kept on the left, odd page of its sheet.
 */
#include "app/preview_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace quillet {
namespace {

// The pause after a change before the job is laid out again: typing a margin lays out once.
constexpr int kSettingsPauseMs = 300;
// Dragging the window's edge sends a stream of resize events; a new picture is asked for only
// after they have paused this long.
constexpr int kResizePauseMs = 100;
constexpr int kPictureMargin = 8;

// Always English grouping, so 1234 reads "1,234" under any system locale.
QString grouped(int32_t value) {
    QLocale english(QLocale::English);
    return english.toString(value);
}

}  // namespace

PreviewWindow::PreviewWindow(JobSource source, QWidget* parent)
    : QWidget(parent, Qt::Window), source_(std::move(source)) {
    setWindowTitle(tr("Preview - Quillet/2"));
    setObjectName(QStringLiteral("preview"));
    buildControls();
    // The report travels by a queued call, so takeReport runs from this window's event loop and
    // may touch the widgets. Qt drops calls still queued for a destroyed object.
    worker_ = std::make_unique<PreviewWorker>([this](PreviewReport report) {
        QMetaObject::invokeMethod(
            this, [this, report = std::move(report)] { takeReport(report); }, Qt::QueuedConnection);
    });
    // Starting a running single-shot timer begins its wait anew, so the pause counts from the
    // latest change.
    pause_.setSingleShot(true);
    pause_.setInterval(kSettingsPauseMs);
    connect(&pause_, &QTimer::timeout, this, &PreviewWindow::refresh);
    resizePause_.setSingleShot(true);
    resizePause_.setInterval(kResizePauseMs);
    connect(&resizePause_, &QTimer::timeout, this, &PreviewWindow::requestView);
    resize(620, 820);
}

PreviewWindow::~PreviewWindow() {
    // The worker's thread ends before the widgets its reports go to.
    worker_.reset();
}

void PreviewWindow::buildControls() {
    auto makeButton = [this](const char* text, const char* name, const char* tip) {
        auto* button = new QPushButton(QString::fromUtf8(text), this);
        button->setObjectName(QString::fromUtf8(name));
        button->setToolTip(tr(tip));
        button->setAutoDefault(false);
        return button;
    };
    first_ = makeButton("|<", "previewFirst", QT_TR_NOOP("First page (Home)"));
    previous_ = makeButton("<", "previewPrevious", QT_TR_NOOP("Previous page (Page Up)"));
    next_ = makeButton(">", "previewNext", QT_TR_NOOP("Next page (Page Down)"));
    last_ = makeButton(">|", "previewLast", QT_TR_NOOP("Last page (End)"));
    pageLabel_ = new QLabel(this);
    pageLabel_->setObjectName(QStringLiteral("previewPage"));
    // Wide enough for a long text, so the buttons beside the label keep their place as the numbers
    // grow.
    pageLabel_->setMinimumWidth(
        pageLabel_->fontMetrics().horizontalAdvance(tr("Sheet 8,888 of 8,888 so far\u2026")));
    zoomChoice_ = new QComboBox(this);
    zoomChoice_->setObjectName(QStringLiteral("previewZoom"));
    zoomChoice_->addItems({tr("Fit width"), tr("Whole page")});
    viewChoice_ = new QComboBox(this);
    viewChoice_->setObjectName(QStringLiteral("previewSheetView"));
    viewChoice_->addItems({tr("One page"), tr("Whole sheet")});
    viewChoice_->setToolTip(tr("Two pages per sheet: one page, or the whole sheet"));

    auto* bar = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{first_, previous_, pageLabel_, next_, last_})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(zoomChoice_);
    bar->addWidget(viewChoice_);

    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("previewMessage"));
    message_->setWordWrap(true);
    message_->hide();
    showBinary_ = makeButton("", "previewShowBinary",
                             QT_TR_NOOP("Lay out the file as Print! would print it"));
    showBinary_->setText(tr("Show it anyway"));
    showBinary_->hide();
    // The consent is kept as a path, not as a flag: it holds for this file through later
    // refreshes, while a different binary file is not laid out on the strength of it.
    connect(showBinary_, &QPushButton::clicked, this, [this] {
        binaryShown_ = requestedPath_;
        refresh();
    });
    pictureLabel_ = new QLabel;
    pictureLabel_->setObjectName(QStringLiteral("previewPicture"));
    pictureLabel_->setAlignment(Qt::AlignCenter);
    scroll_ = new QScrollArea(this);
    // The label was made without a parent; the scroll area takes ownership of it here.
    scroll_->setWidget(pictureLabel_);
    scroll_->setWidgetResizable(true);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setBackgroundRole(QPalette::Dark);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(message_);
    layout->addWidget(showBinary_, 0, Qt::AlignLeft);
    layout->addWidget(scroll_, 1);

    connect(first_, &QPushButton::clicked, this, &PreviewWindow::goFirst);
    connect(previous_, &QPushButton::clicked, this, &PreviewWindow::goPrevious);
    connect(next_, &QPushButton::clicked, this, &PreviewWindow::goNext);
    connect(last_, &QPushButton::clicked, this, &PreviewWindow::goLast);
    // QComboBox sends activated only for the user's choice, so the setCurrentIndex calls in
    // setZoom and setSheetView do not come back here.
    connect(zoomChoice_, &QComboBox::activated, this,
            [this](int index) { setZoom(index == 0 ? Zoom::fitWidth : Zoom::wholePage); });
    connect(viewChoice_, &QComboBox::activated, this, [this](int index) {
        setSheetView(index == 0 ? SheetView::onePage : SheetView::wholeSheet);
    });
    struct Key {
        QKeySequence key;
        void (PreviewWindow::*go)();
    };
    for (const Key& k : {Key{QKeySequence(Qt::Key_Home), &PreviewWindow::goFirst},
                         Key{QKeySequence(Qt::Key_PageUp), &PreviewWindow::goPrevious},
                         Key{QKeySequence(Qt::Key_PageDown), &PreviewWindow::goNext},
                         Key{QKeySequence(Qt::Key_End), &PreviewWindow::goLast},
                         Key{QKeySequence(Qt::Key_Escape), nullptr}}) {
        auto* shortcut = new QShortcut(k.key, this);
        if (k.go != nullptr)
            connect(shortcut, &QShortcut::activated, this, k.go);
        else
            connect(shortcut, &QShortcut::activated, this, &QWidget::close);
    }
    updateControls();
}

// Before the first showing there is nothing to update. After it, changes are laid out even while
// the window is hidden, which is why showEvent refreshes only once.
void PreviewWindow::settingsChanged() {
    if (laidOutOnce_)
        pause_.start();
}

void PreviewWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!laidOutOnce_)
        refresh();
}

// Begins again from the current settings. The page number is kept, so the user stays in place;
// takeReport corrects it if the new layout has no such page.
void PreviewWindow::refresh() {
    pause_.stop();
    laidOutOnce_ = true;
    // Raised before the source is asked, so that reports of the earlier job are dropped even when
    // the source refuses.
    ++generation_;
    JobRequest request;
    QString why;
    complete_ = false;
    pagesKnown_ = 0;
    pictureFinal_ = false;
    pictureCurrent_ = false;
    // No sheet is held now; otherwise requestView could cut a page from the old job's picture.
    sheetPictureSheet_ = -1;
    if (!source_(request, why)) {
        picture_ = QImage();
        pictureLabel_->clear();
        showBinary_->hide();
        showMessage(why);
        updateControls();
        return;
    }
    form_ = request.form;
    onePagePerSheet_ = request.settings.layout.oneSided;
    // A range that cannot be read is reported by the layout; meanwhile every page shows.
    Expected<PageRange> range = PageRange::parse(request.settings.listing.pages);
    range_ = range ? std::move(range).value() : PageRange{};
    // Half the form until a report brings the real split: 148.5 for a form 297 wide.
    splitMm_ = form_.cx / 2.0;
    // The path must be read here and below before the request is moved into the worker.
    requestedPath_ = request.path;
    showBinary_->hide();
    const bool showBinary = !binaryShown_.empty() && request.path == binaryShown_;
    worker_->layOut(generation_, std::move(request), showBinary);
    updateControls();
    requestView();
}

void PreviewWindow::showMessage(const QString& text) {
    message_->setText(text);
    message_->setVisible(!text.isEmpty());
}

// With two pages per sheet and only page 4 in the range, page 3 counts too, but not until page 4
// is known to exist.
bool PreviewWindow::pagePrinted(int32_t page) const {
    if (range_.contains(page))
        return true;
    // A whole sheet is printed when either of its pages is.
    if (!twoPageSheets())
        return false;
    const int32_t left = page % 2 == 1 ? page : page - 1;
    return range_.contains(left) || (left + 1 <= pagesKnown_ && range_.contains(left + 1));
}

// Looks for a printed page from page on, with step 1 or -1. A start outside the known pages gives
// 0 at once, so callers pass page_ - 1 or page_ + stepSize() unchecked.
int32_t PreviewWindow::shownPageFrom(int32_t page, int step) const {
    for (; page >= 1 && page <= pagesKnown_; page += step) {
        if (pagePrinted(page))
            return page;
    }
    return 0;
}

void PreviewWindow::goFirst() {
    if (const int32_t page = shownPageFrom(1, 1); page != 0) {
        page_ = page;
        requestView();
    }
}

// While the count is still running, this goes to the last page known so far.
void PreviewWindow::goLast() {
    int32_t page = shownPageFrom(pagesKnown_, -1);
    if (page == 0)
        return;
    if (wholeSheets())
        page = page % 2 == 1 ? page : page - 1;
    page_ = page;
    requestView();
}

void PreviewWindow::goPrevious() {
    if (const int32_t page = shownPageFrom(page_ - stepSize(), -1); page != 0) {
        // The search may stop on a sheet's right page: 6 becomes 5, the left page of the same
        // sheet.
        page_ = wholeSheets() && page % 2 == 0 ? page - 1 : page;
        requestView();
    }
}

void PreviewWindow::goNext() {
    if (const int32_t page = shownPageFrom(page_ + stepSize(), 1); page != 0) {
        page_ = wholeSheets() && page % 2 == 0 ? page - 1 : page;
        requestView();
    }
}

void PreviewWindow::setZoom(Zoom zoom) {
    zoom_ = zoom;
    zoomChoice_->setCurrentIndex(zoom == Zoom::fitWidth ? 0 : 1);
    requestView();
}

void PreviewWindow::setSheetView(SheetView view) {
    sheetView_ = view;
    viewChoice_->setCurrentIndex(view == SheetView::onePage ? 0 : 1);
    // Page 4 becomes 3, which keeps the same sheet in view.
    if (wholeSheets() && page_ % 2 == 0)
        --page_;
    requestView();
}

// Odd pages start at the sheet's left edge, even ones at the split. One page per sheet, or a whole
// sheet, starts at 0.
double PreviewWindow::regionLeftMm() const {
    if (!twoPageSheets() || wholeSheets() || page_ % 2 == 1)
        return 0;
    return splitMm_;
}

double PreviewWindow::regionWidthMm() const {
    if (!twoPageSheets() || wholeSheets())
        return form_.cx;
    return page_ % 2 == 1 ? splitMm_ : form_.cx - splitMm_;
}

void PreviewWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (laidOutOnce_)
        resizePause_.start();
}

// Every change of page, zoom, view or size ends here. Before the first request the form has no
// size, so only the controls are updated.
void PreviewWindow::requestView() {
    updateControls();
    if (form_.cx <= 0 || form_.cy <= 0)
        return;
    // The scroll area's inside with or without its scroll bars, so a picture's size does not
    // depend on whether the last one needed them.
    const QSize room =
        scroll_->contentsRect().size() - QSize(2 * kPictureMargin, 2 * kPictureMargin);
    const double widthMm = std::max(regionWidthMm(), 1.0);
    double pixelsPerMm = room.width() / widthMm;
    if (zoom_ == Zoom::wholePage)
        pixelsPerMm = std::min(pixelsPerMm, room.height() / static_cast<double>(form_.cy));
    else  // the vertical scroll bar takes its width from the room
        pixelsPerMm = (room.width() - scroll_->verticalScrollBar()->sizeHint().width()) / widthMm;
    // The floor keeps the scale positive when the window leaves hardly any room. The device ratio
    // comes after it, so a ratio of 2 doubles the pixels drawn, not the size on screen.
    pixelsPerMm = std::max(pixelsPerMm, 0.5) * devicePixelRatioF();
    pictureCurrent_ = false;
    wantedPixelsPerMm_ = pixelsPerMm;
    // The other page of the sheet shown, at the same zoom: cut from the picture at hand.
    if (sheetPictureSheet_ == sheetOf(page_) && sheetPicturePixelsPerMm_ == pixelsPerMm) {
        showSheetPicture();
        return;
    }
    // Also reached for the other page of the same sheet when the split is off centre: the two
    // widths differ, and so do their scales at "Fit width".
    worker_->show(sheetOf(page_), pixelsPerMm);
}

QImage PreviewWindow::regionOf(const QImage& sheet, double pixelsPerMm) const {
    const int left = static_cast<int>(std::lround(regionLeftMm() * pixelsPerMm));
    const int width = static_cast<int>(std::lround(regionWidthMm() * pixelsPerMm));
    if (left == 0 && width >= sheet.width())
        return sheet;
    // Both edges are rounded separately, so the width is limited to what the sheet has left. At 2
    // pixels per mm and a split of 148.5, page 2 starts at pixel 297.
    return sheet.copy(left, 0, std::min(width, sheet.width() - left), sheet.height());
}

void PreviewWindow::takeReport(const PreviewReport& report) {
    if (report.generation != generation_)
        return;  // from settings already replaced
    complete_ = report.complete;
    pagesKnown_ = report.pagesKnown;
    if (report.splitMm > 0)
        splitMm_ = report.splitMm;
    showMessage(QString::fromStdString(report.error));
    showBinary_->setVisible(report.binaryFile);
    if (!report.error.empty()) {
        picture_ = QImage();
        // Forgets the sheet as well, so that paging cannot bring back a picture from before the
        // error.
        sheetPictureSheet_ = -1;
        pictureLabel_->clear();
    }
    // A picture of a sheet the user has since left is ignored.
    if (report.sheet && *report.sheet == sheetOf(page_)) {
        const PageImage& p = report.picture;
        // This QImage only borrows the report's pixels; copy() gives the window its own, which
        // outlast the report.
        sheetPicture_ =
            QImage(p.pixels.data(), p.width, p.height, p.stride, QImage::Format_RGB32).copy();
        sheetPictureSheet_ = *report.sheet;
        // The scale may be that of an earlier zoom. The picture is shown all the same, and
        // showSheetPicture marks it as not current.
        sheetPicturePixelsPerMm_ = report.pixelsPerMm;
        sheetPictureFinal_ = report.final;
        showSheetPicture();
    }
    // Settings that leave fewer pages: show the last one, or the first one printed.
    if (complete_ && pagesKnown_ > 0 && (page_ > pagesKnown_ || !pagePrinted(page_))) {
        // With one page per sheet, 5 pages and range 2-3, page 9 becomes 5, which is not printed;
        // the search forward gives 0 and backward 3, so 3 is shown. If nothing is printed, page 1
        // is.
        page_ = page_ > pagesKnown_ ? pagesKnown_ : page_;
        if (!pagePrinted(page_))
            page_ = std::max(shownPageFrom(page_, 1), shownPageFrom(page_, -1));
        if (page_ < 1)
            page_ = 1;
        if (wholeSheets() && page_ % 2 == 0)
            --page_;
        requestView();
        return;
    }
    updateControls();
}

void PreviewWindow::showSheetPicture() {
    picture_ = regionOf(sheetPicture_, sheetPicturePixelsPerMm_);
    pictureFinal_ = sheetPictureFinal_;
    pictureCurrent_ = sheetPicturePixelsPerMm_ == wantedPixelsPerMm_;
    QPixmap pixmap = QPixmap::fromImage(picture_);
    // Tells Qt the pixels are device pixels; without it the picture would appear twice as large at
    // a ratio of 2.
    pixmap.setDevicePixelRatio(devicePixelRatioF());
    pictureLabel_->setPixmap(pixmap);
    updateControls();
    // Called last, when picture, flags and controls already agree.
    if (pictureShown_)
        pictureShown_();
}

QString PreviewWindow::pageText() const {
    return pageLabel_->text();
}

// isVisible is also false while the window itself is hidden, so the text is empty then.
QString PreviewWindow::messageText() const {
    return message_->isVisible() ? message_->text() : QString();
}

void PreviewWindow::updateControls() {
    viewChoice_->setEnabled(twoPageSheets());
    const bool known = pagesKnown_ > 0;
    // A button is enabled only if a printed page lies in its direction, so pages left out by the
    // range do not count.
    first_->setEnabled(known && shownPageFrom(page_ - 1, -1) != 0);
    previous_->setEnabled(first_->isEnabled());
    next_->setEnabled(known && shownPageFrom(page_ + stepSize(), 1) != 0);
    last_->setEnabled(next_->isEnabled());
    if (!known) {
        // A message already explains why there are no pages, so "Counting" gives way to it.
        pageLabel_->setText(laidOutOnce_ && messageText().isEmpty() ? tr("Counting\u2026")
                                                                    : QString());
        return;
    }
    const QString of = grouped(pagesKnown_) + (complete_ ? QString() : tr(" so far\u2026"));
    if (wholeSheets()) {
        // Rounded up: 7 pages fill 4 sheets, the last one half.
        const int32_t sheets = (pagesKnown_ + 1) / 2;
        const QString sheetsOf = grouped(sheets) + (complete_ ? QString() : tr(" so far\u2026"));
        pageLabel_->setText(tr("Sheet %1 of %2").arg(grouped(sheetOf(page_) + 1), sheetsOf));
        return;
    }
    pageLabel_->setText(tr("Page %1 of %2").arg(grouped(page_), of));
}

}  // namespace quillet
