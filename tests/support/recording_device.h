// A print device that draws nothing and logs every call with its arguments, measuring text
// with the same metrics as the real device, so tests can check coordinates exactly.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "device/glyph_metrics.h"
#include "device/print_device.h"

namespace quillet {

struct RecordedCall {
    std::string op;              // "createLogFont", "charStringAt", "newFrame", ...
    std::vector<int64_t> args;   // numbers in the order the call takes them
    std::u32string text;         // the text drawn or measured
    std::string face;            // face name for createLogFont
    std::vector<POINTL> points;  // polyline points
    std::string toString() const;
};

// A text drawn, with the colour and face it was drawn in.
struct DrawnText {
    POINTL point;
    std::u32string text;
    uint32_t colour = 0;
    std::string face;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
};

class RecordingDevice : public PrintDevice {
public:
    RecordingDevice(SIZEL pageSize, GlyphMetrics& metrics);

    // PresentationSpace
    void createLogFont(int32_t lcid, const FATTRS& attrs) override;
    void setCharSet(int32_t lcid) override;
    void setCharBox(SIZEF box) override;
    void setTextAlignment(int32_t horizontal, int32_t vertical) override;
    TextBox queryTextBox(std::u32string_view text) override;
    void charAdvances(std::u32string_view text, std::vector<double>& advances) override;
    void charStringAt(POINTL point, std::u32string_view text) override;
    void setTextColor(uint32_t rgb) override;
    bool drawsRunsApart(std::u32string_view text) override;
    void setLineEnd(int32_t lineEnd) override;
    void setLineWidthGeom(int32_t width) override;
    void setAreaColor(int32_t colour) override;
    void move(POINTL point) override;
    void beginPath() override;
    void endPath() override;
    void polyLine(std::span<const POINTL> points) override;
    void fillPath() override;
    void strokePath() override;
    SIZEL queryPageSize() override;

    // DocumentFraming
    void startDocument(std::string_view name) override;
    void newFrame() override;
    void abortDocument() override;
    Expected<SpoolReceipt> endDocument() override;
    Status outputStatus() const override {
        return failure_.empty() ? Status::success() : Status::failure(failure_);
    }

    // Makes the device fail like a spool that broke: failure() and endDocument report it.
    void failWith(std::string reason) { failure_ = std::move(reason); }

    // Measurement calls (queryTextBox, charAdvances, queryPageSize) are logged only when
    // asked, so drawing logs stay short.
    void recordQueries(bool on) { recordQueries_ = on; }

    const std::vector<RecordedCall>& calls() const { return calls_; }
    std::vector<RecordedCall> callsNamed(std::string_view op) const;
    std::size_t count(std::string_view op) const;
    void clear() { calls_.clear(); }
    // Every charStringAt in order, with the text colour and font it was drawn in.
    std::vector<DrawnText> drawnTexts() const;
    // Makes the device answer drawsRunsApart with false for text holding ch, as a device
    // that shapes such text does.
    void drawWholeTextWith(char32_t ch) { wholeTextMark_ = ch; }

    // Current state, for assertions.
    int32_t areaColor() const { return areaColor_; }
    int32_t charSet() const { return charSet_; }
    SIZEF charBox() const { return charBox_; }
    const FATTRS* font(int32_t lcid) const;

private:
    void record(RecordedCall call);
    void recordDecorations(POINTL point, std::u32string_view text);
    const FATTRS& currentFont() const;

    SIZEL pageSize_;
    GlyphMetrics& metrics_;
    std::map<int32_t, FATTRS> fonts_;
    int32_t charSet_ = 0;
    SIZEF charBox_{};
    int32_t horizontalAlign_ = TA_LEFT;
    int32_t verticalAlign_ = TA_BOTTOM;
    int32_t areaColor_ = CLR_BLACK;
    char32_t wholeTextMark_ = 0;
    bool recordQueries_ = false;
    std::string failure_;
    std::vector<RecordedCall> calls_;
};

}  // namespace quillet
