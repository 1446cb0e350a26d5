// Loading and saving the shared records in the profile QUILLET.INI, application
// "Quillet/2", nineteen keys in a fixed order (profile_keys.h).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "base/result.h"
#include "profile/profile_keys.h"
#include "profile/profile_store.h"
#include "records/app_state.h"

namespace quillet {

// Stored values larger than these are not ours; they count as missing.
inline constexpr std::size_t kMaxProfileTextBytes = 64 * 1024;
inline constexpr std::size_t kMaxDriverDataBytes = 1024 * 1024;

// What a load could not use, one line each, for the dialog to show if it wishes.
using ProfileNotes = std::vector<std::string>;

// 1 when a profile holding a current queue was read into state, 0 when there is none; on 0
// state is left as it was. A value that cannot be used counts as a missing key.
int loadProfile(AppState& state, ProfileStore& store,
                const std::string& path = std::string(kProfileFileName),
                ProfileNotes* notes = nullptr);

// Writes the nineteen keys; texts and driver data that are absent are removed, and without
// a current queue no queue key remains, so the next load finds no profile.
Status saveProfile(const AppState& state, ProfileStore& store,
                   const std::string& path = std::string(kProfileFileName));

// The same on the profile file itself (IniProfileStore).
int loadProfile(AppState& state, const std::string& path = std::string(kProfileFileName),
                ProfileNotes* notes = nullptr);
Status saveProfile(const AppState& state, const std::string& path = std::string(kProfileFileName));

}  // namespace quillet
