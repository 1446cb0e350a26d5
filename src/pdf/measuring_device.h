// What every PDF device shares: logical fonts by id, the character box, alignment, advances
// and text boxes from FontLibrary's design advances, cut points of shaped lines, the drawing
// attributes, and how a text run is laid out (placed, shaped or not, decorated). The devices
// differ only in how they put marks on the page and frame documents.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "device/print_device.h"
#include "device/text_decoration.h"
#include "fonts/font_library.h"

namespace quillet {

// "Quillet/2" and the program's version: the Creator every PDF names.
extern const char* const kPdfCreator;

class MeasuringDevice : public PrintDevice {
public:
    MeasuringDevice(const HCINFO& form, std::shared_ptr<FontLibrary> fonts);

    // The title the PDF gives itself (a viewer's window, a document list): the printed
    // file's name. Without one, the document name.
    void setTitle(std::string title) { title_ = std::move(title); }

    void createLogFont(int32_t lcid, const FATTRS& attrs) override;
    void setCharSet(int32_t lcid) override;
    void setCharBox(SIZEF box) override { charBox_ = box; }
    void setTextAlignment(int32_t horizontal, int32_t vertical) override;
    TextBox queryTextBox(std::u32string_view text) override;
    void charAdvances(std::u32string_view text, std::vector<double>& advances) override;
    void clusterStarts(std::u32string_view text, std::vector<uint8_t>& starts) override;
    SIZEL queryPageSize() override;
    void setTextDirection(TextDirection direction) override { direction_ = direction; }
    TextDirection firstStrongDirection(std::u32string_view text) override;

    // Places the run, then draws its glyphs (shaped or not) and its underline or strikeout.
    void charStringAt(POINTL point, std::u32string_view text) final;
    // A line that needs shaping is drawn whole: runs drawn apart would break its joins and order.
    bool drawsRunsApart(std::u32string_view text) override;
    void setLineEnd(int32_t lineEnd) override { lineEnd_ = lineEnd; }
    void setLineWidthGeom(int32_t width) override { lineWidth_ = width; }
    void setAreaColor(int32_t colour) override { areaColour_ = colour; }
    void setTextColor(uint32_t rgb) override { textColour_ = rgb; }
    void endPath() override { inPath_ = false; }

protected:
    // The page is ready for marks (the document's output opened on first use); false after a
    // failure, which the device has noted.
    virtual bool readyToDraw() = 0;
    // A pen width above 0 strokes the glyphs' outlines instead of filling them.
    virtual void showGlyphRuns(std::u32string_view text, double x, double baseline,
                               double outlinePen) = 0;
    virtual void showShapedRuns(std::u32string_view text, double x, double baseline,
                                double outlinePen) = 0;
    virtual void drawDecorations(const DecorationStrokes& strokes) = 0;

    // Where a run of text measured into advances_ starts: x after the horizontal alignment,
    // the baseline after the vertical one. Also returns the run's width.
    struct Placement {
        double x = 0;
        double baseline = 0;
        int32_t width = 0;
    };
    Placement place(POINTL point, std::u32string_view text);

    const FATTRS& currentAttrs() const;
    LogicalFont& currentFont();
    const ShapedText& shaped(std::u32string_view text);
    // Text goes through the shaper when its characters need it or it runs right to left,
    // which only the shaper orders.
    bool shapes(std::u32string_view text) const;
    double emWidth() const { return static_cast<double>(charBox_.cx) / 65536.0; }
    double emHeight() const { return static_cast<double>(charBox_.cy) / 65536.0; }

    HCINFO form_;
    std::string title_;
    std::shared_ptr<FontLibrary> fonts_;
    SIZEF charBox_{};
    // Advances of the text measured last, reused between lines.
    std::vector<double> advances_;
    // The line shaped last, which is usually measured and then drawn.
    ShapedText shaped_;

    // Drawing attributes, as the job last set them.
    int32_t lineEnd_ = 0;
    int32_t lineWidth_ = 0;
    int32_t areaColour_ = CLR_BLACK;
    uint32_t textColour_ = 0x000000;
    POINTL current_{};
    bool inPath_ = false;

private:
    std::map<int32_t, FATTRS> logFonts_;
    int32_t charSet_ = 0;
    LogicalFont* font_ = nullptr;            // the resolved font of charSet_, once asked for
    mutable const FATTRS* attrs_ = nullptr;  // charSet_'s entry in logFonts_, once looked up
    // The resolved fonts of the first ids, kept while their FATTRS stay: styled runs switch
    // between the body face and its bold or italic ones several times a line.
    std::vector<LogicalFont*> resolved_;
    int32_t horizontalAlign_ = TA_LEFT;
    int32_t verticalAlign_ = TA_BOTTOM;
    TextDirection direction_ = TextDirection::leftToRight;
    TextDirection shapedDirection_ = TextDirection::leftToRight;
    std::vector<uint8_t> starts_;
    std::u32string shapedText_;
    const LogicalFont* shapedFont_ = nullptr;
};

}  // namespace quillet
