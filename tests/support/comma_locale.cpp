/*
 * Builds a locale folder with localedef when the build tree has none, then switches the process to
 * it for the life of one object. The constructor gets the folder first, saves the old LOCPATH and
 * locale, and only then changes both. A failure at any step lands in problem_ instead of being
 * thrown, and the destructor undoes the changes once a folder was obtained.
 */
#include "support/comma_locale.h"

#include <stdlib.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <string>

namespace quillet {
namespace {

namespace fs = std::filesystem;

// Made once per build tree and kept: localedef takes seconds, and every test process
// would otherwise pay for it. Made aside and renamed into place, so processes that run at
// once never see half a locale.
std::string makeLocaleFolder(std::string& problem) {
    const fs::path folder = fs::path(QUILLET_TEST_LOCALE_DIR);
    if (fs::exists(folder / CommaLocale::kName / "LC_NUMERIC"))
        return folder.string();
    std::error_code ignored;
    fs::create_directories(folder.parent_path(), ignored);
    // The staging folder is a sibling of the final one, which keeps the rename within one parent
    // folder.
    std::string staging = folder.string() + ".XXXXXX";
    if (::mkdtemp(staging.data()) == nullptr) {
        problem = "cannot make a folder next to " + folder.string();
        return {};
    }
    const std::string command =
        "localedef -i de_DE -f UTF-8 " + staging + "/" + CommaLocale::kName + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    std::error_code renamed;
    if (status == 0)
        fs::rename(staging, folder, renamed);
    fs::remove_all(staging, ignored);
    // The outcome is judged by the file, not by the rename: when another process got there first,
    // the rename onto its filled folder fails, yet its locale serves as well.
    if (!fs::exists(folder / CommaLocale::kName / "LC_NUMERIC")) {
        problem = "localedef could not make " + std::string(CommaLocale::kName) +
                  " (is the Debian package \"locales\" installed?)";
        return {};
    }
    return folder.string();
}

}  // namespace

CommaLocale::CommaLocale() {
    folder_ = makeLocaleFolder(problem_);
    if (!problem_.empty())
        return;
    if (const char* locpath = std::getenv("LOCPATH")) {
        hadLocpath_ = true;
        previousLocpath_ = locpath;
    }
    // A null locale only asks for the current name. It is copied into a string because a later
    // setlocale may overwrite the returned buffer.
    previousLocale_ = std::setlocale(LC_ALL, nullptr);
    ::setenv("LOCPATH", folder_.c_str(), 1);
    if (std::setlocale(LC_ALL, kName) == nullptr)
        problem_ = std::string("setlocale cannot load ") + kName + " from " + folder_;
}

CommaLocale::~CommaLocale() {
    // An empty folder_ means the constructor returned before touching the environment. If only
    // setlocale failed, folder_ is set and LOCPATH still gets restored here.
    if (folder_.empty())
        return;
    if (!previousLocale_.empty())
        std::setlocale(LC_ALL, previousLocale_.c_str());
    if (hadLocpath_)
        ::setenv("LOCPATH", previousLocpath_.c_str(), 1);
    else
        ::unsetenv("LOCPATH");
}

}  // namespace quillet
