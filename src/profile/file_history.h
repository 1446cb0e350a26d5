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

// A folder of the kernel's own files (under /proc, /sys or /dev, also through a link):
// reading there may never end, so it is never remembered and no file dialog opens on it.
bool isSystemFolder(const std::string& folder);
// folder when it is an existing folder outside the system folders, else fallback.
std::string usableFolder(const std::string& folder, const std::string& fallback);

// Puts path first (once), keeps the latest ten and makes its folder the last folder, unless
// that is a system folder.
void rememberFile(FileHistory& history, const std::string& path);

// What the profile holds; empty when it holds nothing of it or cannot be read.
FileHistory loadFileHistory(ProfileStore& store, const std::string& path);
FileHistory loadFileHistory(const std::string& path);

// Writes the keys (a system folder as none), leaving every other key of the profile as it is.
Status saveFileHistory(const FileHistory& history, ProfileStore& store, const std::string& path);
Status saveFileHistory(const FileHistory& history, const std::string& path);

}  // namespace quillet
