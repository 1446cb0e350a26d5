#include "print/page_geometry.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include "base/decimal_text.h"
#include "base/translation.h"
#include "device/text_codec.h"

namespace quillet {
namespace {

// Margins beyond this many centimetres are refused: no paper is that large, and it keeps
// every edge within kMaxEdge, where the float steps stay exact.
constexpr float kMaxMarginCm = 10000.0f;

// Edges are whole numbers in float; above 2^24 they stop being exact, and the job later
// turns them into 32-bit coordinates.
constexpr float kMaxEdge = 16777216.0f;

struct MarginField {
    const char* label;
    const std::string* text;
};

// The leading number of a margin text: "%f cm" read in the C locale, or a number written
// with a decimal comma ("2,5 cm"). Empty when the text does not begin with a number.
std::optional<float> leadingNumber(const std::string& text) {
    const std::optional<double> value = leadingDecimal(text, "cm");
    if (!value)
        return std::nullopt;
    return static_cast<float>(*value);
}

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Reads one margin in centimetres, as the 20-byte entry field holds it.
Expected<float> readMargin(const MarginField& field) {
    const std::string shown = field.text->substr(0, utf8SafePrefix(*field.text, kMarginTextMax));
    const std::optional<float> cm = leadingNumber(shown);
    if (!cm || !std::isfinite(*cm)) {
        return Failure{formatted(_("The %1 margin %2 is not a number of centimetres."),
                                 {_(field.label), quoted(shown)})};
    }
    if (std::fabs(*cm) > kMaxMarginCm) {
        return Failure{
            formatted(_("The %1 margin %2 is out of range: more than 10000 centimetres."),
                      {_(field.label), quoted(shown)})};
    }
    return *cm;
}

float asFloat(int64_t value) {
    return static_cast<float>(value);
}

// Margins in millimetres from the paper's edges become the edges of the page area in
// page units, relative to the printable area's lower-left corner.
void marginsToEdges(PageArea& area, const HCINFO& form) {
    area.yTop -= asFloat(int64_t{form.cy} - form.yTopClip);
    area.xLeft -= asFloat(form.xLeftClip);
    area.xRight -= asFloat(int64_t{form.cx} - form.xRightClip);
    area.yBottom -= asFloat(form.yBottomClip);

    area.yTop = std::ceil(area.yTop);
    area.xLeft = std::ceil(area.xLeft);
    area.xRight = std::ceil(area.xRight);
    area.yBottom = std::ceil(area.yBottom);

    area.xRight = asFloat(form.xRightClip) - area.xRight - asFloat(form.xLeftClip);
    area.yTop = asFloat(form.yTopClip) - area.yTop - asFloat(form.yBottomClip);

    area.yTop *= 100.0f;
    area.xLeft *= 100.0f;
    area.xRight *= 100.0f;
    area.yBottom *= 100.0f;
}

bool withinLimits(const PageArea& area) {
    for (const float edge : {area.yTop, area.xLeft, area.xRight, area.yBottom})
        if (!(std::fabs(edge) <= kMaxEdge))
            return false;
    return true;
}

void clampArea(PageArea& area, SIZEL pageSize) {
    if (static_cast<float>(pageSize.cx) < area.xRight)
        area.xRight = static_cast<float>(pageSize.cx);
    if (static_cast<float>(pageSize.cy) < area.yTop)
        area.yTop = static_cast<float>(pageSize.cy);
}

}  // namespace

Expected<PageArea> readMarginCentimetres(const MarginTexts& margins) {
    PageArea cm;
    const MarginField fields[] = {{N_("Top"), &margins.top},
                                  {N_("Left"), &margins.left},
                                  {N_("Right"), &margins.right},
                                  {N_("Bottom"), &margins.bottom}};
    float* const targets[] = {&cm.yTop, &cm.xLeft, &cm.xRight, &cm.yBottom};
    for (int i = 0; i < 4; ++i) {
        const Expected<float> value = readMargin(fields[i]);
        if (!value)
            return Failure{value.error()};
        *targets[i] = *value;
    }
    return cm;
}

Status computePageGeometry(const MarginTexts& margins, const HCINFO& form, PageGeometry& geometry) {
    const Expected<PageArea> read = readMarginCentimetres(margins);
    if (!read)
        return read.status();
    const PageArea& cm = *read;

    PageGeometry next = geometry;
    next.current = {cm.yTop * 10.0f, cm.xLeft * 10.0f, cm.xRight * 10.0f, cm.yBottom * 10.0f};
    next.normal = next.current;
    next.alternate = next.current;
    next.alternate.xLeft = next.current.xRight;
    next.alternate.xRight = next.current.xLeft;
    marginsToEdges(next.normal, form);
    marginsToEdges(next.alternate, form);

    if (!withinLimits(next.normal) || !withinLimits(next.alternate)) {
        return Status::failure(
            _("The printer's form is too large: its page area does not fit the page."));
    }
    geometry = next;
    return Status::success();
}

void clampPageGeometry(PageGeometry& geometry, SIZEL pageSize) {
    clampArea(geometry.normal, pageSize);
    clampArea(geometry.alternate, pageSize);
    geometry.current = geometry.normal;
}

}  // namespace quillet
