// Decimal numbers in the texts users type and read (margins, the font size). The program
// writes them with a decimal point whatever the C library's locale, so a profile reads the
// same everywhere; it reads a point, or a comma between digits, as the decimal separator.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillet {

// The number a text begins with, read as "%f" reads it in the C locale (white space
// skipped, the number it begins with, whatever follows ignored). Where the text is exactly
// a number written with a decimal comma ("2,5", "-0,70") followed only by white space and
// the optional unit ("2,5 cm"), the comma is the decimal separator. Any other text keeps
// the leading number: "1.000,5" gives 1, "2,5,3" gives 2. Empty when the text does not
// begin with a number.
std::optional<double> leadingDecimal(std::string_view text, std::string_view unit = {});

// value with places digits after a decimal point, rounded as printf's "%.*f" rounds, never
// with the locale's separator.
std::string fixedDecimal(double value, int places);

}  // namespace quillet
