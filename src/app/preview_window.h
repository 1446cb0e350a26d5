// The Preview window: the pages as the next Print! prints them, drawn by the job's own code
// on the preview's job thread. It follows the dialog: a change of any setting that moves the
// layout lays the job out again after a short pause, without holding up the dialog.
#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "app/preview_worker.h"
#include "print/page_range.h"

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace quillet {

class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    // Fills the request the next Print! would build its job from (the file is not touched on
    // the window's thread); false with a sentence saying what is missing (a file, a printer,
    // a size that is not a number).
    using JobSource = std::function<bool(JobRequest& request, QString& why)>;

    enum class Zoom { fitWidth, wholePage };
    enum class SheetView { onePage, wholeSheet };

    PreviewWindow(JobSource source, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    // A setting changed: lay out again after a short pause.
    void settingsChanged();
    // Lays out again now.
    void refresh();

    void goFirst();
    void goPrevious();
    void goNext();
    void goLast();
    void setZoom(Zoom zoom);
    void setSheetView(SheetView view);

    // What the window shows, for tests and the benchmark.
    QString pageText() const;
    QString messageText() const;
    const QImage& picture() const { return picture_; }
    int32_t shownPage() const { return page_; }
    int32_t pagesKnown() const { return pagesKnown_; }
    bool countComplete() const { return complete_; }
    // True when the picture shown is the page drawn after the count: exactly as it prints.
    bool pictureFinal() const { return pictureFinal_; }
    // True when the picture shown is of the page or sheet asked for, at the zoom asked for.
    bool pictureCurrent() const { return pictureCurrent_; }
    // Called on the window's thread each time a picture is shown.
    void setPictureShown(std::function<void()> shown) { pictureShown_ = std::move(shown); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void takeReport(const PreviewReport& report);
    void showMessage(const QString& text);
    void requestView();
    void updateControls();
    bool twoPageSheets() const { return !onePagePerSheet_; }
    bool wholeSheets() const { return twoPageSheets() && sheetView_ == SheetView::wholeSheet; }
    int32_t sheetOf(int32_t page) const { return twoPageSheets() ? (page - 1) / 2 : page - 1; }
    bool pagePrinted(int32_t page) const;
    // The next shown page from page on, by step (+1 or -1); 0 when there is none.
    int32_t shownPageFrom(int32_t page, int step) const;
    int32_t stepSize() const { return wholeSheets() ? 2 : 1; }
    // The part of the sheet picture the view shows, in millimetres of the paper.
    double regionLeftMm() const;
    double regionWidthMm() const;
    QImage regionOf(const QImage& sheet, double pixelsPerMm) const;
    void showSheetPicture();

    JobSource source_;
    std::unique_ptr<PreviewWorker> worker_;
    QTimer pause_;
    QTimer resizePause_;
    int generation_ = 0;
    bool laidOutOnce_ = false;

    // The layout being shown.
    HCINFO form_{};
    bool onePagePerSheet_ = true;
    PageRange range_;
    bool complete_ = false;
    int32_t pagesKnown_ = 0;
    double splitMm_ = 0;
    int32_t page_ = 1;  // the page shown, or the left page of the sheet shown
    Zoom zoom_ = Zoom::fitWidth;
    SheetView sheetView_ = SheetView::onePage;

    QImage picture_;
    // The last sheet drawn whole, which the two pages of a sheet are cut from.
    QImage sheetPicture_;
    int32_t sheetPictureSheet_ = -1;
    double sheetPicturePixelsPerMm_ = 0;
    bool sheetPictureFinal_ = false;
    bool pictureFinal_ = false;
    bool pictureCurrent_ = false;
    double wantedPixelsPerMm_ = 0;
    std::function<void()> pictureShown_;

    QPushButton* first_ = nullptr;
    QPushButton* previous_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* last_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    QComboBox* zoomChoice_ = nullptr;
    QComboBox* viewChoice_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QLabel* pictureLabel_ = nullptr;
    QLabel* message_ = nullptr;
    QPushButton* showBinary_ = nullptr;  // shown with the binary file's message
    std::string requestedPath_;          // the file of the layout asked for last
    std::string binaryShown_;            // the binary file the user let through
};

}  // namespace quillet
