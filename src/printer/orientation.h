// Portrait or landscape, a job option of every queue. A landscape job is laid out on the
// turned form, so the page it draws is wider than high; the print server fits that page
// onto the sheet, so the option itself is not passed on.
#pragma once

#include <vector>

#include "printer/forms.h"
#include "printer/job_options.h"
#include "printer/job_properties.h"

namespace quillet {

inline constexpr const char* kOrientationOption = "orientation-requested";
inline constexpr const char* kPortrait = "portrait";
inline constexpr const char* kLandscape = "landscape";

bool landscapeRequested(const JobOptions& options);

// The medium turned a quarter counter-clockwise: width and length exchanged, and the
// margins with them (the landscape page's top is the sheet's left edge).
MediaSize turnedMedia(const MediaSize& media);

// media as is for portrait, each one turned for landscape.
std::vector<MediaSize> orientedMedia(std::vector<MediaSize> media, bool landscape);

// The Job Properties entry: Portrait (the default) or Landscape.
JobOptionEntry orientationEntry();

}  // namespace quillet
