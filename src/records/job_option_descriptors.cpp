#include "records/job_option_descriptors.h"

namespace quillet {
namespace {

constexpr std::string_view kMediaFilterNames[] = {"media"};
// 3 to 6 by number or keyword, or the plain switch "landscape".
constexpr std::string_view kOrientationFilterNames[] = {"orientation-requested", "landscape"};

const JobOptionDescriptor kDescriptors[] = {
    {"media", "Paper size", 0, {}, "", {}, kMediaFilterNames},
    {"sides", "Sides", 0, {}, "", {}, {}},
    {"print-color-mode", "Color mode", 0, {}, "", {}, {}},
    {"print-quality", "Quality", 0, {}, "", {}, {}},
    {"media-source", "Paper source", 0, {}, "", {}, {}},
    {"copies", "Copies", 0, {}, "", {}, {}},
    {"output-bin", "Output tray", 0, {}, "", {}, {}},
    // --portrait turns it back; named in the same help line.
    {"orientation-requested", "Orientation", 'r', "landscape",
     "turn the sheet to landscape; --portrait turns it back", "form-feed", kOrientationFilterNames},
    {"output-folder", "Output folder", 0, {}, "", {}, {}},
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
