// A profile some of whose lines or values could not be used: the dialog keeps the file as
// "<profile>.bad" before anything is saved over it, and both programs say so in one line.
#pragma once

#include <string>

#include "profile/profile.h"
#include "profile/profile_store.h"

namespace quillet {

std::string damagedCopyPathFor(const std::string& profilePath);

// Copies the profile to its ".bad" name as a new file (a link there is replaced, never
// followed).
Status keepDamagedProfile(const std::string& profilePath);

// "QUILLET.INI was damaged (options: wrong size (1123 bytes, not 1124))": the first few
// notes, and how many more there were.
std::string profileDamageSummary(const std::string& profilePath, const ProfileNotes& notes);

}  // namespace quillet
