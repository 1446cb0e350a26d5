// Where the files to print came from: the folder of the last one and the last ten, kept
// in keys of our own after the nineteen (older profiles simply lack them).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "profile/profile.h"

namespace quillet {

inline constexpr std::size_t kRecentFileCount = 10;

namespace profile_key {
inline constexpr std::string_view lastFolder = "lastFolder";
// "recentFile1" (the latest) to "recentFile10".
inline constexpr std::string_view recentFilePrefix = "recentFile";
}  // namespace profile_key

struct FileHistory {
    std::string lastFolder;                // empty: none yet
    std::vector<std::string> recentFiles;  // latest first, at most kRecentFileCount
    bool operator==(const FileHistory&) const = default;
};

// Puts path first (once), keeps the latest ten and makes its folder the last folder.
void rememberFile(FileHistory& history, const std::string& path);

// What the profile holds; empty when it holds nothing of it or cannot be read.
FileHistory loadFileHistory(ProfileStore& store, const std::string& path);
FileHistory loadFileHistory(const std::string& path);

// Writes the keys, leaving every other key of the profile as it is.
Status saveFileHistory(const FileHistory& history, ProfileStore& store, const std::string& path);
Status saveFileHistory(const FileHistory& history, const std::string& path);

}  // namespace quillet
