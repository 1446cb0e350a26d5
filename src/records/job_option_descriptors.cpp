/*
 * Keeps one constant table of job options and hands it out whole, or finds one entry by its stored
 * name or by a print server's text option. Both searches run from the top and return a pointer
 * into the table, which stays valid for the whole run, or null when nothing matches.
 */
#include "records/job_option_descriptors.h"

#include "base/translation.h"

namespace quillet {
namespace {

// The descriptors hold only spans onto these arrays, so the arrays need static storage.
constexpr std::string_view kMediaFilterNames[] = {"media"};
// 3 to 6 by number or keyword, or the plain switch "landscape".
constexpr std::string_view kOrientationFilterNames[] = {"orientation-requested", "landscape"};

const JobOptionDescriptor kDescriptors[] = {
    {"media", N_("Paper size"), 0, {}, "", {}, kMediaFilterNames},
    {"sides", N_("Sides"), 0, {}, "", {}, {}},
    {"print-color-mode", N_("Color mode"), 0, {}, "", {}, {}},
    {"print-quality", N_("Quality"), 0, {}, "", {}, {}},
    {"media-source", N_("Paper source"), 0, {}, "", {}, {}},
    {"copies", N_("Copies"), 0, {}, "", {}, {}},
    {"output-bin", N_("Output tray"), 0, {}, "", {}, {}},
    // --portrait turns it back; named in the same help line.
    {"orientation-requested", N_("Orientation"), 'r', "landscape",
     N_("turn the sheet to landscape; --portrait turns it back"), "form-feed",
     kOrientationFilterNames},
    {"output-folder", N_("Output folder"), 0, {}, "", {}, {}},
};

}  // namespace

std::span<const JobOptionDescriptor> jobOptionDescriptors() {
    return kDescriptors;
}

const JobOptionDescriptor* findJobOptionDescriptor(std::string_view name) {
    for (const JobOptionDescriptor& option : kDescriptors) {
        if (option.name == name)
            return &option;
    }
    return nullptr;
}

// Compares the filter names, not the option's own name: "landscape" leads to
// orientation-requested, while "copies" has no filter name and gives null.
const JobOptionDescriptor* jobOptionForFilterName(std::string_view filterName) {
    for (const JobOptionDescriptor& option : kDescriptors) {
        for (const std::string_view name : option.filterNames) {
            if (name == filterName)
                return &option;
        }
    }
    return nullptr;
}

}  // namespace quillet
