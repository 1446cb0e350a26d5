#include "fonts/font_match_cache.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#include "base/posix_file.h"

namespace quillet {
namespace {

constexpr const char* kHeader = "quillet font matches 2";
constexpr const char* kFileName = "font-matches";
// Far more than the answers of every request a run makes; a larger file is not ours.
constexpr std::size_t kLargestFile = 1024 * 1024;

// An unset and an empty variable look the same here; envStamp has to tell them apart and so reads
// the environment itself.
std::string envValue(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

// The environment that picks fontconfig's configuration, the user's folders it names, and the
// language and program name its rules may test.
std::string envStamp() {
    static constexpr const char* kNames[] = {"FONTCONFIG_FILE",
                                             "FONTCONFIG_PATH",
                                             "FONTCONFIG_SYSROOT",
                                             "HOME",
                                             "XDG_CONFIG_HOME",
                                             "XDG_DATA_HOME",
                                             "XDG_CACHE_HOME",
                                             "FC_LANG",
                                             "LC_ALL",
                                             "LC_CTYPE",
                                             "LANG",
                                             "LANGUAGE"};
    std::string stamp;
    for (const char* name : kNames) {
        const char* value = std::getenv(name);
        stamp += "env ";
        stamp += name;
        stamp += value == nullptr ? std::string(" unset") : '=' + std::string(value);
        stamp += '\n';
    }
    stamp += "env program=" + std::string(program_invocation_short_name) + '\n';
    // Another user's answers are never taken, even from a cache folder both can reach.
    stamp += "env uid=" + std::to_string(::geteuid()) + '\n';
    return stamp;
}

// Modification and change times, size and inode of path, or "-" when it does not exist.
std::string statText(const std::string& path) {
    // The result is only ever compared for equality: nanoseconds are not padded, so 5 s and 7 ns
    // read "5.7". "-" is a valid recorded value too: a path that was missing must still be
    // missing.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return "-";
    std::ostringstream text;
    text << info.st_mtim.tv_sec << '.' << info.st_mtim.tv_nsec << ' ' << info.st_ctim.tv_sec << '.'
         << info.st_ctim.tv_nsec << ' ' << info.st_size << ' ' << info.st_ino;
    return text.str();
}

// Takes over list and frees it. With withParents the folder of each item is watched as well, since
// a file added beside it changes the folder's times.
void addAll(FcStrList* list, std::set<std::string>& paths, bool withParents) {
    if (list == nullptr)
        return;
    while (FcChar8* item = FcStrListNext(list)) {
        const std::string path(reinterpret_cast<const char*>(item));
        paths.insert(path);
        if (withParents)
            paths.insert(std::filesystem::path(path).parent_path().string());
    }
    FcStrListDone(list);
}

// Every file and folder whose change could change an answer of the loaded configuration,
// with the user's configuration places that a new file there would bring in.
std::set<std::string> watchedPaths() {
    // This loads the configuration when none is loaded yet, so it belongs on the store path;
    // calling it from load or find would cost the time the cache saves.
    FcConfig* config = FcConfigGetCurrent();
    std::set<std::string> paths;
    addAll(FcConfigGetConfigFiles(config), paths, true);
    addAll(FcConfigGetConfigDirs(config), paths, false);
    addAll(FcConfigGetFontDirs(config), paths, false);
    addAll(FcConfigGetCacheDirs(config), paths, false);
    const std::string home = envValue("HOME");
    std::string configHome = envValue("XDG_CONFIG_HOME");
    // These places are added even when they do not exist. A missing fonts.conf is stamped "-", and
    // creating it later makes load reject the file.
    if (configHome.empty() && !home.empty())
        configHome = home + "/.config";
    if (!configHome.empty()) {
        for (const char* place : {"/fontconfig", "/fontconfig/fonts.conf", "/fontconfig/conf.d"})
            paths.insert(configHome + place);
    }
    if (!home.empty()) {
        for (const char* place : {"/.fonts.conf", "/.fonts.conf.d", "/.fonts"})
            paths.insert(home + place);
    }
    // The parent of a bare file name is an empty path, which names nothing to watch.
    paths.erase(std::string());
    return paths;
}

// The stat text holds no tab, so the first tab on a path line ends it, even if the path has tabs
// of its own. A path with a line break could not be read back as one line and is left out.
std::string freshStamp() {
    std::string stamp = envStamp();
    for (const std::string& path : watchedPaths()) {
        if (path.find('\n') == std::string::npos)
            stamp += "path " + statText(path) + '\t' + path + '\n';
    }
    return stamp;
}

bool hasLineBreakOrTab(const std::string& text) {
    return text.find_first_of("\t\n\r") != std::string::npos;
}

// Bold "Nimbus Sans" gives "Nimbus Sans", a tab and "b--". The tab makes the key two fields of a
// match line, which load joins again in the same way.
std::string requestKey(const FontRequest& request) {
    std::string key = request.family + '\t';
    key += request.bold ? 'b' : '-';
    key += request.italic ? 'i' : '-';
    key += request.oblique ? 'o' : '-';
    return key;
}

// The match as fontconfig's own name syntax, without the character and language sets: the
// faces' own character maps answer coverage, and the sets would make the file large.
std::string patternText(const FcPattern* match) {
    // The deletions work on a copy because match belongs to the caller.
    const FcPatternPtr copy(FcPatternDuplicate(match));
    if (!copy)
        return {};
    FcPatternDel(copy.get(), FC_CHARSET);
    FcPatternDel(copy.get(), FC_LANG);
    FcChar8* text = FcNameUnparse(copy.get());
    if (text == nullptr)
        return {};
    std::string result(reinterpret_cast<const char*>(text));
    FcStrFree(text);
    return result;
}

std::string patternFile(const FcPattern* pattern) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch || file == nullptr)
        return {};
    return reinterpret_cast<const char*>(file);
}

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        // For the last field tab is npos, and substr cuts the oversized length at the end of the
        // line. A trailing tab gives an empty last field.
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

// The cache file's text: only a regular file of our own, opened without following a link or
// waiting on a FIFO or device, and no larger than kLargestFile; null otherwise (no cache).
std::optional<std::string> readCacheFile(const std::string& path) {
    const FileDescriptor fd(
        ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat info {};
    if (!fd.valid() || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_uid != ::geteuid() || static_cast<std::uintmax_t>(info.st_size) > kLargestFile)
        return std::nullopt;
    // One byte more than allowed tells a file that grew since from one that did not.
    Expected<std::string> text = readAll(fd.get(), kLargestFile + 1);
    if (!text || text->size() > kLargestFile)
        return std::nullopt;
    return std::move(*text);
}

// Makes the cache folder and its parent (".cache" in a home), never more: a home or cache
// home that does not exist is not made here.
void makeFolder(const std::string& folder) {
    const std::filesystem::path path(folder);
    ::mkdir(path.parent_path().c_str(), 0700);
    ::mkdir(path.c_str(), 0700);
}

// Writes text to path through a temporary file renamed to it, so readers never see half. The
// old file goes first: a rename over it would have the file system flush the new one at once,
// and no file, like a file cut short by a crash, is only no cache.
void writeAtomically(const std::string& folder, const std::string& path, const std::string& text) {
    makeFolder(folder);
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return;
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += static_cast<std::size_t>(n);
    }
    const bool closed = ::close(fd) == 0;
    if (written != text.size() || !closed) {
        ::unlink(temp.c_str());
        return;
    }
    ::unlink(path.c_str());
    if (std::rename(temp.c_str(), path.c_str()) != 0)
        ::unlink(temp.c_str());
}

}  // namespace

FontMatchCache::FontMatchCache(std::string folder) : folder_(std::move(folder)) {}

FontMatchCache::~FontMatchCache() {
    flush();
}

void FontMatchCache::holdWrites() {
    const std::lock_guard lock(mutex_);
    holding_ = true;
}

void FontMatchCache::flush() {
    const std::lock_guard lock(mutex_);
    if (unwritten_)
        write();
}

std::string FontMatchCache::defaultFolder() {
    if (const char* chosen = std::getenv("QUILLET_CACHE_HOME"))
        return chosen;
    // An empty value counts as unset here, unlike an empty QUILLET_CACHE_HOME, which is returned
    // as it is.
    if (const std::string cacheHome = envValue("XDG_CACHE_HOME"); !cacheHome.empty())
        return cacheHome + "/quillet";
    if (const std::string home = envValue("HOME"); !home.empty())
        return home + "/.cache/quillet";
    return {};
}

// One file per program: fontconfig's rules may test the program's name, so the dialog and
// the command line would otherwise keep replacing each other's answers.
std::string FontMatchCache::filePath() const {
    if (folder_.empty())
        return {};
    return folder_ + '/' + kFileName + '.' + program_invocation_short_name;
}

void FontMatchCache::load() {
    loaded_ = true;
    if (folder_.empty())
        return;
    const std::optional<std::string> text = readCacheFile(filePath());
    if (!text)
        return;
    std::istringstream in(*text);
    std::string line;
    if (!in || !std::getline(in, line) || line != kHeader)
        return;
    std::string env;
    std::string stamp;
    std::map<std::string, std::string> entries;
    std::map<std::string, bool> families;
    while (std::getline(in, line)) {
        if (line.starts_with("env ")) {
            env += line + '\n';
        } else if (line.starts_with("path ")) {
            const std::size_t tab = line.find('\t');
            if (tab == std::string::npos ||
                statText(line.substr(tab + 1)) != line.substr(5, tab - 5))
                return;
        } else if (line.starts_with("match\t")) {
            const std::vector<std::string> fields = splitTabs(line);
            if (fields.size() != 5)
                return;
            entries[fields[1] + '\t' + fields[2]] = fields[3] + '\t' + fields[4];
            continue;
        } else if (line.starts_with("family\t")) {
            const std::vector<std::string> fields = splitTabs(line);
            if (fields.size() != 3 || (fields[2] != "yes" && fields[2] != "no"))
                return;
            families[fields[1]] = fields[2] == "yes";
            continue;
        } else {
            return;
        }
        stamp += line + '\n';
    }
    if (env != envStamp())
        return;
    stamp_ = std::move(stamp);
    entries_ = std::move(entries);
    families_ = std::move(families);
}

FcPatternPtr FontMatchCache::find(const FontRequest& request) {
    const std::lock_guard lock(mutex_);
    if (!loaded_)
        load();
    if (stamp_.empty())
        return nullptr;
    const auto it = entries_.find(requestKey(request));
    if (it == entries_.end())
        return nullptr;
    const std::size_t tab = it->second.find('\t');
    const std::string text = it->second.substr(tab + 1);
    FcPatternPtr pattern(FcNameParse(reinterpret_cast<const FcChar8*>(text.c_str())));
    if (!pattern)
        return nullptr;
    const std::string file = patternFile(pattern.get());
    if (file.empty() || statText(file) != it->second.substr(0, tab))
        return nullptr;
    return pattern;
}

void FontMatchCache::store(const FontRequest& request, const FcPattern* match) {
    const std::lock_guard lock(mutex_);
    if (hasLineBreakOrTab(request.family))
        return;
    const std::string text = patternText(match);
    const std::string file = patternFile(match);
    const std::string fileStamp = statText(file);
    if (text.empty() || hasLineBreakOrTab(text) || file.empty() || fileStamp == "-" ||
        !prepareStore())
        return;
    entries_[requestKey(request)] = fileStamp + '\t' + text;
    save();
}

std::optional<bool> FontMatchCache::findFamily(const std::string& family) {
    const std::lock_guard lock(mutex_);
    if (!loaded_)
        load();
    if (stamp_.empty())
        return std::nullopt;
    const auto it = families_.find(family);
    if (it == families_.end())
        return std::nullopt;
    return it->second;
}

void FontMatchCache::storeFamily(const std::string& family, bool installed) {
    const std::lock_guard lock(mutex_);
    if (hasLineBreakOrTab(family) || !prepareStore())
        return;
    families_[family] = installed;
    save();
}

bool FontMatchCache::prepareStore() {
    if (!loaded_)
        load();
    if (folder_.empty())
        return false;
    if (stamp_.empty()) {
        stamp_ = freshStamp();
        entries_.clear();
        families_.clear();
    }
    return true;
}

void FontMatchCache::save() {
    if (holding_)
        unwritten_ = true;
    else
        write();
}

void FontMatchCache::write() {
    unwritten_ = false;
    std::string out = std::string(kHeader) + '\n' + stamp_;
    for (const auto& [key, value] : entries_)
        out += "match\t" + key + '\t' + value + '\n';
    for (const auto& [family, installed] : families_)
        out += "family\t" + family + '\t' + (installed ? "yes" : "no") + '\n';
    writeAtomically(folder_, filePath(), out);
}

}  // namespace quillet
