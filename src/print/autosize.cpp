#include "print/autosize.h"

#include <memory>
#include <vector>

#include "device/text_codec.h"
#include "render/text_renderer.h"

namespace quillet {
namespace {

constexpr FIXED kOnePoint = 65536;
constexpr int32_t kBodyLcid = 1;

void selectBox(PresentationSpace& ps, FIXED fxPointSize) {
    const FIXED box = charBoxForFixedSize(fxPointSize);
    ps.setCharBox(SIZEF{box, box});
}

// The line as the renderer prints it: number prefix when numbering, no newline.
std::u32string preparedLine(std::string& bytes, int64_t lineCounter, bool numbered) {
    if (!bytes.empty() && bytes.back() == '\n')
        bytes.pop_back();
    std::u32string line = numbered ? lineNumberPrefix(lineCounter) : std::u32string();
    line += decodeLine(bytes);
    return line;
}

}  // namespace

AutoSizeOutcome fitFontSize(PresentationSpace& ps, const OptionsRecord& options, FONTDLG& fontinfo,
                            int32_t xLeft, int32_t xRight, LineReader& file,
                            const CancelToken* cancel) {
    ps.createLogFont(kBodyLcid, fontinfo.fAttrs);
    ps.setCharSet(kBodyLcid);
    fontinfo.fxPointSize = kAutoSizeLargest * kOnePoint;
    selectBox(ps, fontinfo.fxPointSize);
    ps.setTextAlignment(TA_LEFT, TA_BOTTOM);

    const int64_t available = static_cast<int64_t>(xRight) - xLeft;
    int64_t lineCounter = 0;
    std::string bytes;
    std::vector<double> advances;
    while (file.readLine(bytes)) {
        if (isCancelled(cancel))
            return {false, true, fontinfo.fxPointSize / kOnePoint, {}};
        ++lineCounter;
        const std::u32string line = preparedLine(bytes, lineCounter, options.lineNumbers != 0);
        // Widths only grow with the size, so the size only ever goes down: each line is
        // measured at the size all earlier lines left.
        for (;;) {
            ps.charAdvances(line, advances);
            if (textWidthFromAdvances(advances) <= available)
                break;
            if (fontinfo.fxPointSize <= kAutoSizeSmallest * kOnePoint) {
                return {false, false, kAutoSizeSmallest,
                        "Line " + std::to_string(lineCounter) +
                            " does not fit the text column even at 1 point."};
            }
            fontinfo.fxPointSize -= kOnePoint;
            selectBox(ps, fontinfo.fxPointSize);
        }
    }
    if (!file.error().empty())
        return {false, false, fontinfo.fxPointSize / kOnePoint, file.error()};
    return {true, false, fontinfo.fxPointSize / kOnePoint, {}};
}

AutoSizeOutcome runAutoSize(OptionsRecord& options, FONTDLG& fontinfo, PageGeometry& geometry,
                            PrintDevice& device, const CancelToken* cancel) {
    const std::string path(fixedText(options.fileName));
    std::string error;
    const std::unique_ptr<LineReader> file = LineReader::open(path, error);
    if (!file)
        return {false, false, 0, "Cannot open \"" + path + "\": " + error};

    clampPageGeometry(geometry, device.queryPageSize());
    device.startDocument("AutoSize");
    options.pageNumber = 1;
    const PageArea& a = geometry.current;
    const auto xLeft = static_cast<int32_t>(a.xLeft + 300);
    const auto xRight = options.oneSided
                            ? static_cast<int32_t>(a.xRight - 300)
                            : static_cast<int32_t>((a.xRight - a.xLeft) * 0.5 + a.xLeft - 550);
    const FIXED before = fontinfo.fxPointSize;
    AutoSizeOutcome outcome = fitFontSize(device, options, fontinfo, xLeft, xRight, *file, cancel);
    device.abortDocument();
    device.endDocument();
    if (!outcome.ok)
        fontinfo.fxPointSize = before;
    return outcome;
}

}  // namespace quillet
