/*
 * Turns a form's millimetres into PDF points, first trying to recognise an inch paper by its
 * rounded size, upright or turned, and converting directly when none matches.
 */
#include "pdf/paper_points.h"

#include <cmath>

namespace quillet {
namespace {

constexpr double kPointsPerInch = 72.0;
constexpr double kPointsPerMillimetre = kPointsPerInch / 25.4;

struct InchPaper {
    double width;  // inches
    double height;
};

constexpr InchPaper kInchPapers[] = {
    {8.5, 11.0},   // Letter
    {8.5, 14.0},   // Legal
    {7.25, 10.5},  // Executive
    {11.0, 17.0},  // Tabloid
    {5.5, 8.5},    // Statement
};

// Has to round as the forms do: Letter's 215.9 x 279.4 mm becomes 216 x 279, which pagePointsOf
// then maps to exactly 612 x 792 points.
long wholeMillimetres(double inches) {
    return std::lround(inches * 25.4);
}

}  // namespace

PagePoints pagePointsOf(const HCINFO& form) {
    for (const InchPaper& paper : kInchPapers) {
        const long w = wholeMillimetres(paper.width), h = wholeMillimetres(paper.height);
        if (form.cx == w && form.cy == h)
            return {paper.width * kPointsPerInch, paper.height * kPointsPerInch};
        if (form.cx == h && form.cy == w)
            return {paper.height * kPointsPerInch, paper.width * kPointsPerInch};
    }
    return {form.cx * kPointsPerMillimetre, form.cy * kPointsPerMillimetre};
}

}  // namespace quillet
