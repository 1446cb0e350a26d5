/*
 * Keeps the list of recently printed files and the last folder, and moves both between memory and
 * a profile store. rememberFile changes only the FileHistory in memory; nothing lasts until
 * saveFileHistory writes it. Load and save each open the store and close it again themselves, so
 * the caller passes one that is not in use. The system folder test is applied both when
 * remembering and when saving.
 */
#include "profile/file_history.h"

#include <algorithm>
#include <filesystem>

#include "base/translation.h"
#include "profile/ini_profile_store.h"

namespace quillet {

namespace {

std::string recentKey(std::size_t index) {
    // Indexes count from 0 and keys from 1, so index 0 is "recentFile1".
    return std::string(profile_key::recentFilePrefix) + std::to_string(index + 1);
}

std::string storedText(const ProfileStore& store, std::string_view key) {
    // The size is asked first, so an oversized value is never read; it counts as empty, like a
    // missing one.
    const auto size = store.querySize(kProfileApp, key);
    if (!size || *size > kMaxProfileTextBytes)
        return {};
    return store.readText(kProfileApp, key, *size).value_or("");
}

bool underSystemRoot(const std::filesystem::path& path) {
    static const std::filesystem::path kRoots[] = {"/proc", "/sys", "/dev"};
    const std::filesystem::path normal = path.lexically_normal();
    for (const std::filesystem::path& root : kRoots) {
        // Compares whole path components, so "/proc/1" matches "/proc" but "/process" does not.
        // Normalizing first turns "/home/../proc" into "/proc".
        const auto [rootEnd, pathAt] =
            std::mismatch(root.begin(), root.end(), normal.begin(), normal.end());
        if (rootEnd == root.end())
            return true;
    }
    return false;
}

}  // namespace

bool isSystemFolder(const std::string& folder) {
    if (folder.empty())
        return false;
    std::error_code ignored;
    const std::filesystem::path absolute = std::filesystem::absolute(folder, ignored);
    // Tested as written before links are followed, so "/proc/self/cwd" counts as a system folder
    // even though it leads elsewhere.
    if (underSystemRoot(absolute))
        return true;
    // Catches a link from outside into a system folder. When the path cannot be resolved, the test
    // as written decides.
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, ignored);
    return !ignored && underSystemRoot(resolved);
}

std::string usableFolder(const std::string& folder, const std::string& fallback) {
    std::error_code ignored;
    if (folder.empty() || isSystemFolder(folder) ||
        !std::filesystem::is_directory(folder, ignored))
        return fallback;
    return folder;
}

void rememberFile(FileHistory& history, const std::string& path) {
    if (path.empty())
        return;
    std::vector<std::string>& recent = history.recentFiles;
    // Removing the old entry first moves a repeated file to the front instead of listing it twice.
    // Paths are compared as text, so two spellings of one file are two entries.
    recent.erase(std::remove(recent.begin(), recent.end(), path), recent.end());
    recent.insert(recent.begin(), path);
    if (recent.size() > kRecentFileCount)
        recent.resize(kRecentFileCount);
    // A bare file name has no parent path and leaves the last folder as it was.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (!folder.empty() && !isSystemFolder(folder))
        history.lastFolder = folder;
}

FileHistory loadFileHistory(ProfileStore& store, const std::string& path) {
    FileHistory history;
    if (!store.open(path))
        return history;
    history.lastFolder = storedText(store, profile_key::lastFolder);
    for (std::size_t i = 0; i < kRecentFileCount; ++i) {
        std::string file = storedText(store, recentKey(i));
        // Gaps close up: with only "recentFile1" and "recentFile3" stored, the list has two
        // entries.
        if (!file.empty())
            history.recentFiles.push_back(std::move(file));
    }
    store.close();
    return history;
}

FileHistory loadFileHistory(const std::string& path) {
    IniProfileStore store;
    return loadFileHistory(store, path);
}

Status saveFileHistory(const FileHistory& history, ProfileStore& store, const std::string& path) {
    const Status opened = store.open(path);
    if (!opened)
        return opened;
    bool written = history.lastFolder.empty() || isSystemFolder(history.lastFolder)
                       ? store.removeKey(kProfileApp, profile_key::lastFolder)
                       : store.writeText(kProfileApp, profile_key::lastFolder, history.lastFolder);
    for (std::size_t i = 0; i < kRecentFileCount; ++i) {
        const std::string key = recentKey(i);
        // The store call stands before && written, so the remaining keys are still handled after
        // one fails.
        written = (i < history.recentFiles.size()
                       ? store.writeText(kProfileApp, key, history.recentFiles[i])
                       : store.removeKey(kProfileApp, key)) &&
                  written;
    }
    // Closed even when a key failed, so the values that were accepted can still be saved; an error
    // from closing is reported first.
    const Status closed = store.close();
    if (!closed)
        return closed;
    if (!written)
        return Status::failure(_("could not store the recent files"));
    return Status::success();
}

Status saveFileHistory(const FileHistory& history, const std::string& path) {
    IniProfileStore store;
    return saveFileHistory(history, store, path);
}

}  // namespace quillet
