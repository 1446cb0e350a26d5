// The files of a folder taken into one document: its text files in name order, with the
// ones left out and why.
#pragma once

#include <string>
#include <vector>

namespace quillet {

struct LeftOutFile {
    std::string path;
    std::string reason;  // "binary file", "excluded by GLOB", or the system's reason
};

struct FolderFiles {
    std::vector<std::string> files;  // folder + "/" + the relative path, in name order
    std::vector<LeftOutFile> leftOut;
};

// Every regular file below folder, each folder's entries in byte order of their names (a
// folder walked where its name sorts).
// A name matching one of excludes (fnmatch on the name, or on the path below folder) is left
// out, a folder so matched with all it holds; so are binary files and those that cannot be
// read. Links to files are followed, links to folders are not (no loops).
// Binary is judged as a job judges it, in encoding (UTF-16 holds NUL bytes in its text).
FolderFiles textFilesUnder(const std::string& folder, const std::vector<std::string>& excludes,
                           const std::string& encoding = {});

}  // namespace quillet
