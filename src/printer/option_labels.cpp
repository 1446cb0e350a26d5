/*
 * Makes readable labels out of protocol keywords. Options and their values are looked up in tables
 * first and otherwise have their separators turned into spaces. Media names are taken apart at
 * their underscores instead, and the class in front decides whether the size, the name or both
 * make up the label.
 */
#include "printer/option_labels.h"

#include <array>
#include <cctype>
#include <utility>

#include "base/translation.h"
#include "records/job_option_descriptors.h"

namespace quillet {

namespace {

// The views point at string literals in the table below, so they stay valid for the whole run.
struct ValueLabel {
    std::string_view option;
    std::string_view value;
    std::string_view label;
};

// Looked up by option and value together, since a value such as "3" means "Draft" only for
// print-quality.
constexpr std::array kValueLabels = {
    ValueLabel{"sides", "one-sided", N_("One-sided")},
    ValueLabel{"sides", "two-sided-long-edge", N_("Two-sided (long edge)")},
    ValueLabel{"sides", "two-sided-short-edge", N_("Two-sided (short edge)")},
    ValueLabel{"print-color-mode", "monochrome", N_("Monochrome")},
    ValueLabel{"print-color-mode", "color", N_("Color")},
    ValueLabel{"print-color-mode", "auto", N_("Automatic")},
    ValueLabel{"print-color-mode", "bi-level", N_("Black and white")},
    ValueLabel{"print-quality", "3", N_("Draft")},
    ValueLabel{"print-quality", "4", N_("Normal")},
    ValueLabel{"print-quality", "5", N_("High")},
    ValueLabel{"media-source", "auto", N_("Automatic")},
    ValueLabel{"media-source", "manual", N_("Manual feed")},
    ValueLabel{"media-source", "by-pass-tray", N_("Bypass tray")},
};

constexpr std::string_view kBorderless = "_borderless";

// "tray-1" gives "Tray 1".
std::string readable(std::string_view keyword) {
    std::string text(keyword);
    for (char& c : text) {
        if (c == '-' || c == '_')
            c = ' ';
    }
    // Only the first letter is raised. The cast to unsigned char is needed because toupper is
    // undefined for negative values other than EOF, which a plain char may hold.
    if (!text.empty())
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return result;
}

// "68.79x95.25mm" gives "68.79 x 95.25 mm".
std::string dimensions(std::string_view size) {
    // For "68.79x95.25mm", by is 5 and unit is 11, which gives "68.79", "95.25" and "mm". Without
    // an x, by + 1 wraps to 0; that search is harmless, and the test below returns the text
    // unchanged, as it does when no unit follows.
    const std::size_t by = size.find('x');
    const std::size_t unit = size.find_first_not_of("0123456789.", by + 1);
    if (by == std::string_view::npos || unit == std::string_view::npos)
        return std::string(size);
    return std::string(size.substr(0, by)) + " x " +
           std::string(size.substr(by + 1, unit - by - 1)) + " " + std::string(size.substr(unit));
}

}  // namespace

std::string optionLabel(std::string_view option) {
    if (const JobOptionDescriptor* known = findJobOptionDescriptor(option))
        return std::string(known->label);
    return readable(option);
}

std::string choiceLabel(std::string_view option, std::string_view value) {
    for (const ValueLabel& known : kValueLabels) {
        if (known.option == option && known.value == value)
            return std::string(known.label);
    }
    return readable(value);
}

std::string mediaName(std::string_view keyword) {
    // The size test keeps a bare "_borderless" from being cut to nothing.
    const bool borderless = keyword.size() > kBorderless.size() && keyword.ends_with(kBorderless);
    if (borderless)
        keyword.remove_suffix(kBorderless.size());
    // PWG 5101.1 self-describing names: class_name_size.
    const std::size_t first = keyword.find('_');
    // The suffix has to be gone by now: in "iso_a4_210x297mm_borderless" the last underscore would
    // otherwise be the suffix's own, and the name would come out as "a4_210x297mm".
    const std::size_t last = keyword.rfind('_');
    if (first == std::string_view::npos || first == last)
        return std::string(keyword) + (borderless ? " (Borderless)" : "");
    const std::string_view sizeClass = keyword.substr(0, first);
    // Everything between the first and last underscore, so a name may contain underscores itself.
    // "iso_b5_176x250mm" has them at 3 and 6, which leaves "b5".
    const std::string_view name = keyword.substr(first + 1, last - first - 1);
    std::string label;
    if (sizeClass == "custom") {
        label = dimensions(keyword.substr(last + 1));
    } else if (sizeClass == "iso") {
        label = upper(name);
    } else if (sizeClass == "jis" || sizeClass == "jpn" || sizeClass == "prc") {
        // The class stays in the label to keep sizes apart: "jis_b5_182x257mm" gives "JIS B5",
        // while the ISO one is plain "B5".
        label = upper(sizeClass) + " " + upper(name);
    } else {
        label = readable(name);
    }
    return borderless ? label + " (Borderless)" : label;
}

}  // namespace quillet
