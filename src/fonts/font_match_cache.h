// What fontconfig matched for a font request, and whether a family asked for by name is
// installed, kept on disk between runs: a job whose text the body face covers then opens that
// face without loading fontconfig's configuration, which is most of a small job's start-up.
//
// Each answer is tied to a stamp of everything that could change it: the environment that
// picks the configuration and the language, and the times and sizes of every configuration
// file and folder, font folder and fontconfig cache folder the configuration names, and of
// the font file itself, and the user. Any difference, an unreadable or damaged file: no answer, and
// the caller asks fontconfig (and stores the fresh answer). The cache is never required.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "fonts/font_handles.h"
#include "fonts/font_request.h"

namespace quillet {

// Safe to share between threads.
class FontMatchCache {
public:
    // The cache file in folder; an empty folder turns the cache off.
    explicit FontMatchCache(std::string folder);
    // Writes what holdWrites() held back.
    ~FontMatchCache();
    FontMatchCache(const FontMatchCache&) = delete;
    FontMatchCache& operator=(const FontMatchCache&) = delete;

    // QUILLET_CACHE_HOME when set (empty: no cache), else $XDG_CACHE_HOME/quillet, else
    // $HOME/.cache/quillet; empty when none of them is set.
    static std::string defaultFolder();

    // The match stored for request, still valid; null when there is none.
    FcPatternPtr find(const FontRequest& request);

    // Keeps match, which fontconfig's loaded configuration gave for request. Failures to
    // write are ignored: the next run asks fontconfig again.
    void store(const FontRequest& request, const FcPattern* match);

    // Whether family was found among the installed scalable families, as stored and still
    // valid; nothing when there is no such answer.
    std::optional<bool> findFamily(const std::string& family);

    // Keeps whether family is installed, as the loaded configuration answered.
    void storeFamily(const std::string& family, bool installed);

    // From now on new answers are written once, by flush() or at the end of the object, not
    // each as it comes: for a run that makes several (a font change costs one write).
    void holdWrites();
    void flush();

    // folder/font-matches.<program>; empty when the cache is off.
    std::string filePath() const;

private:
    void load();
    // Starts a fresh stamp when the file had none; false when the cache is off.
    bool prepareStore();
    void save();
    void write();

    std::mutex mutex_;
    std::string folder_;
    bool loaded_ = false;
    bool holding_ = false;
    bool unwritten_ = false;
    std::string stamp_;                           // the valid file's stamp lines, or empty
    std::map<std::string, std::string> entries_;  // request key -> font file stamp and match
    std::map<std::string, bool> families_;        // family name asked -> installed
};

}  // namespace quillet
