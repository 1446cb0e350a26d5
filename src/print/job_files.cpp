/*
 * Walks a folder depth first and sorts what it finds into files to print and entries left out with
 * a reason. Each name passes the exclusions, then the check of its type, then a look at its first
 * bytes, and the first test it fails decides its fate. The recursive calls append to one shared
 * result, so its order is the order of the walk. A folder or file that cannot be read is recorded
 * and the walk goes on.
 */
#include "print/job_files.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "base/binary_probe.h"
#include "base/posix_file.h"
#include "base/translation.h"
#include "print/job_request.h"
#include "render/decoded_file.h"

namespace quillet {
namespace {

std::string excludedBy(const std::string& name, const std::string& relative,
                       const std::vector<std::string>& excludes) {
    for (const std::string& glob : excludes) {
        if (::fnmatch(glob.c_str(), name.c_str(), 0) == 0 ||
            ::fnmatch(glob.c_str(), relative.c_str(), FNM_PATHNAME) == 0)
            return glob;
    }
    return {};
}

Expected<std::vector<std::string>> namesIn(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return Failure{systemErrorText(errno)};
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // Walking "." or ".." would lead back into the same folder or out of it. Other names that
        // begin with a dot are kept.
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    // readdir promises no order; sorting makes the document's order repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

void walk(const std::string& root, const std::string& relative,
          const std::vector<std::string>& excludes, const std::string& encoding,
          FolderFiles& found) {
    const std::string folder = relative.empty() ? root : root + "/" + relative;
    const Expected<std::vector<std::string>> names = namesIn(folder);
    if (!names) {
        found.leftOut.push_back({folder, names.error()});
        return;
    }
    for (const std::string& name : *names) {
        const std::string below = relative.empty() ? name : relative + "/" + name;
        const std::string path = root + "/" + below;
        // Tested before anything is opened, so an excluded folder gives a single entry and its
        // contents are not listed.
        if (const std::string glob = excludedBy(name, below, excludes); !glob.empty()) {
            found.leftOut.push_back({path, formatted(_("excluded by %1"), {glob})});
            continue;
        }
        // lstat looks at the link itself, so a link to a folder does not count as a folder here
        // and is not walked.
        struct stat own {};
        if (::lstat(path.c_str(), &own) != 0) {
            found.leftOut.push_back({path, systemErrorText(errno)});
            continue;
        }
        if (S_ISDIR(own.st_mode)) {
            walk(root, below, excludes, encoding, found);
            continue;
        }
        struct stat target {};
        if (::stat(path.c_str(), &target) != 0 || !S_ISREG(target.st_mode))
            continue;  // a link to a folder, a socket, a broken link: not a text file
        Expected<FileDescriptor> opened = openJobFile(path);
        if (!opened) {
            found.leftOut.push_back({path, opened.error()});
            continue;
        }
        // Only the start of the file is probed; a NUL character further on does not keep it out.
        const Expected<std::string> head = readAll(opened->get(), kBinaryProbeBytes);
        if (!head)
            found.leftOut.push_back({path, head.error()});
        else if (holdsNulCharacters(*head, encoding))
            found.leftOut.push_back({path, _("binary file")});
        else
            found.files.push_back(path);
    }
}

}  // namespace

FolderFiles textFilesUnder(const std::string& folder, const std::vector<std::string>& excludes,
                           const std::string& encoding) {
    FolderFiles found;
    std::string root = folder;
    // "src//" becomes "src", so the joined paths have one slash; a lone "/" stays.
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    walk(root, {}, excludes, encoding, found);
    return found;
}

}  // namespace quillet
