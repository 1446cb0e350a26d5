// Readable English names of job options, their values and media, for when the print server
// has no localization of its own and answers with the protocol's keywords.
#pragma once

#include <string>
#include <string_view>

namespace quillet {

// "Paper size" for "media", "Color mode" for "print-color-mode"; unknown options by their
// keyword made readable ("output-bin" gives "Output bin").
std::string optionLabel(std::string_view option);

// "Two-sided (long edge)" for sides "two-sided-long-edge", "Normal" for print-quality 4;
// unknown values made readable the same way.
std::string choiceLabel(std::string_view option, std::string_view value);

// The name of a medium from its PWG keyword: "B5" for "iso_b5_176x250mm", "Letter" for
// "na_letter_8.5x11in", "68.79 x 95.25 mm" for a custom size, with " (Borderless)" for a
// borderless one. The keyword itself when it is not a PWG name.
std::string mediaName(std::string_view keyword);

}  // namespace quillet
