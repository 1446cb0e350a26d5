// What every PDF device measures alike: logical fonts by id, the character box, alignment,
// advances and text boxes from FontLibrary's design advances, cut points of shaped lines.
// The devices differ only in how they draw and frame documents.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "device/print_device.h"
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
    void setCharSet(int32_t lcid) override {
        charSet_ = lcid;
        font_ = nullptr;
    }
    void setCharBox(SIZEF box) override { charBox_ = box; }
    void setTextAlignment(int32_t horizontal, int32_t vertical) override;
    TextBox queryTextBox(std::u32string_view text) override;
    void charAdvances(std::u32string_view text, std::vector<double>& advances) override;
    void clusterStarts(std::u32string_view text, std::vector<uint8_t>& starts) override;
    SIZEL queryPageSize() override;

protected:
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

private:
    std::map<int32_t, FATTRS> logFonts_;
    int32_t charSet_ = 0;
    LogicalFont* font_ = nullptr;  // the resolved font of charSet_, once asked for
    int32_t horizontalAlign_ = TA_LEFT;
    int32_t verticalAlign_ = TA_BOTTOM;
    std::vector<uint8_t> starts_;
    std::u32string shapedText_;
    const LogicalFont* shapedFont_ = nullptr;
};

}  // namespace quillet
