/*
 * Keeps one mutex and one data folder path for the process, each made on first use.
 */
#include "highlight/library_access.h"

#include <srchilite/settings.h>

namespace quillet::highlight_library {

std::mutex& lock() {
    static std::mutex mutex;
    return mutex;
}

const std::string& dataFolder() {
    static const std::string folder = srchilite::Settings::retrieveDataDir();
    return folder;
}

}  // namespace quillet::highlight_library
