// The size of a PDF page in points. Forms hold whole millimetres, which makes a paper
// measured in inches a little off (Letter would be 612.28 x 790.87); printers and viewers
// expect its exact size, so such a paper gets it. The layout keeps its millimetres.
#pragma once

#include "records/records.h"

namespace quillet {

struct PagePoints {
    double width = 0;
    double height = 0;
};

// form.cx x form.cy millimetres in points, except a form whose millimetres are an inch
// paper's (Letter, Legal, Executive, Tabloid, Statement; either way round) rounded: that
// paper's exact size.
PagePoints pagePointsOf(const HCINFO& form);

}  // namespace quillet
