/*
 * Answers which definition a language name or a file selects, using the library's language map
 * plus a few extra names. The three public lookups each pass a function to withLanguageMap, which
 * opens the map under the library lock and turns failures into an empty result. Detection tries
 * the file name before the first line, and the helpers signal "not found" with an empty string,
 * which lets each step fall through to the next.
 */
#include "highlight/language_catalog.h"

#include <srchilite/langmap.h>
#include <srchilite/languageinfer.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <exception>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

#include "highlight/library_access.h"

namespace quillet {
namespace {

constexpr std::string_view kPlainDefinition = "nohilite.lang";

// Common file names the library's map leaves out.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kExtraNames{{
    {"GNUmakefile", "makefile.lang"},
    {"mk", "makefile.lang"},
    {"mak", "makefile.lang"},
    {"c++", "cpp.lang"},
}};

std::string lowered(std::string_view text) {
    std::string out(text);
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF, which bytes outside ASCII can give where char is signed.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string extraDefinition(std::string_view name) {
    for (const auto& [extra, definition] : kExtraNames) {
        if (extra == name)
            return std::string(definition);
    }
    return {};
}

// Runs use on the library's language map, opened under the library lock; an unreadable
// map gives the fallback.
template <typename Result, typename Use>
Result withLanguageMap(Use use, Result fallback) {
    // The guard also covers dataFolder(), which wants the lock held. The mutex is not recursive,
    // so use must not call back into listLanguages, definitionForName or detectDefinition.
    std::lock_guard guard(highlight_library::lock());
    try {
        srchilite::LangMap map(highlight_library::dataFolder(), "lang.map");
        map.open();
        return use(map);
    } catch (const std::exception&) {
        return fallback;
    } catch (...) {
        // The library's parser throws its own types, not all of them exceptions.
        return fallback;
    }
}

std::string mappedName(srchilite::LangMap& map, std::string_view name) {
    if (name.empty())
        return {};
    // The spelling as given wins over the lowercase one, so names that differ only by case can
    // select different definitions.
    const std::set<std::string> names = map.getLangNames();
    if (names.count(std::string(name)) != 0)
        return map.getFileName(std::string(name));
    const std::string lower = lowered(name);
    if (names.count(lower) != 0)
        return map.getFileName(lower);
    // The name is lowercase by now, so "MK" finds the "mk" entry.
    return extraDefinition(lower);
}

// "python3.11" -> "python": an interpreter's name with its version.
std::string withoutVersion(std::string_view name) {
    std::size_t end = name.size();
    // For "python3.11" end goes from 10 down to 6. A name of digits and dots alone becomes empty,
    // which mappedName answers with an empty definition.
    while (end > 0 &&
           (std::isdigit(static_cast<unsigned char>(name[end - 1])) != 0 || name[end - 1] == '.'))
        --end;
    return std::string(name.substr(0, end));
}

std::string baseName(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string definitionFromFileName(srchilite::LangMap& map, std::string_view path) {
    const std::string name = baseName(path);
    // The extra names are tried as a whole name first, then as an extension, both with their case
    // as written: "rules.mk" has its dot at 5 and matches through "mk".
    if (std::string extra = extraDefinition(name); !extra.empty())
        return extra;
    const std::size_t dot = name.rfind('.');
    // A dot at position 0 marks a hidden file, not an extension, so ".mk" skips this step.
    if (dot != std::string::npos && dot > 0) {
        if (std::string extra = extraDefinition(name.substr(dot + 1)); !extra.empty())
            return extra;
    }
    return map.getMappedFileNameFromFileName(name);
}

// "vim: set ft=python:" or "vi: filetype=sh": the language a vim mode line names.
std::string vimModeLanguage(std::string_view line) {
    std::size_t at = line.find("vim:");
    if (at == std::string_view::npos)
        at = line.find("vi:");
    if (at == std::string_view::npos)
        return {};
    // The keys are tried in this order, wherever they stand in the line, and the first one found
    // decides. In "vim: set ft=python:" the key is at 9, the name starts at 12 and the colon at 18
    // ends it.
    for (const std::string_view key : {"filetype=", "ft=", "syntax="}) {
        std::size_t k = line.find(key, at);
        if (k == std::string_view::npos)
            continue;
        k += key.size();
        std::size_t end = k;
        while (end < line.size() &&
               (std::isalnum(static_cast<unsigned char>(line[end])) != 0 || line[end] == '+'))
            ++end;
        return std::string(line.substr(k, end - k));
    }
    return {};
}

std::string definitionFromFirstLine(srchilite::LangMap& map, std::string_view firstLine) {
    // Without a mode line the name is empty, and so is the definition, so inference gets its turn.
    if (std::string vim = mappedName(map, vimModeLanguage(firstLine)); !vim.empty())
        return vim;
    std::istringstream stream{std::string(firstLine) + "\n"};
    srchilite::LanguageInfer infer;
    const std::string inferred = infer.infer(stream);
    if (std::string definition = mappedName(map, inferred); !definition.empty())
        return definition;
    // The version is cut only after the full name fails, so a name the map lists with its digits
    // keeps its own definition.
    return mappedName(map, withoutVersion(inferred));
}

}  // namespace

std::vector<LanguageEntry> listLanguages() {
    return withLanguageMap<std::vector<LanguageEntry>>(
        [](srchilite::LangMap& map) {
            // An ordered map, so the entries come out sorted by definition.
            std::map<std::string, std::vector<std::string>> byDefinition;
            for (const std::string& name : map.getLangNames()) {
                const std::string definition = map.getFileName(name);
                if (!definition.empty() && definition != kPlainDefinition)
                    byDefinition[definition].push_back(name);
            }
            std::vector<LanguageEntry> entries;
            for (auto& [definition, names] : byDefinition) {
                std::sort(names.begin(), names.end());
                const std::string stem = definition.substr(0, definition.rfind('.'));
                // The definition's own name first: the one a user reads in a list.
                const auto own = std::find(names.begin(), names.end(), stem);
                // Moves the one name to the front and keeps the rest in order: C, cc, cpp, h
                // becomes cpp, C, cc, h.
                if (own != names.end())
                    std::rotate(names.begin(), own, own + 1);
                entries.push_back({definition, std::move(names)});
            }
            return entries;
        },
        {});
}

std::string definitionForName(std::string_view name) {
    return withLanguageMap<std::string>(
        [name](srchilite::LangMap& map) {
            std::string definition = mappedName(map, name);
            return definition == kPlainDefinition ? std::string() : definition;
        },
        {});
}

std::string detectDefinition(std::string_view path, std::string_view firstLine) {
    return withLanguageMap<std::string>(
        [path, firstLine](srchilite::LangMap& map) {
            std::string definition = definitionFromFileName(map, path);
            // A plain-text definition found from the file name is not empty, so the first line is
            // not consulted and the result is empty.
            if (definition.empty())
                definition = definitionFromFirstLine(map, firstLine);
            return definition == kPlainDefinition ? std::string() : definition;
        },
        {});
}

std::string readFirstLine(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::string line(1024, '\0');
    file.read(line.data(), static_cast<std::streamsize>(line.size()));
    // gcount is the number of bytes really read: fewer than 1024 for a short file, 0 when the file
    // did not open.
    line.resize(static_cast<std::size_t>(file.gcount()));
    if (line.rfind("\xEF\xBB\xBF", 0) == 0)
        line.erase(0, 3);
    // With no line end in the block, find_first_of gives npos and the minimum keeps the whole
    // text.
    line.resize(std::min(line.find_first_of("\r\n"), line.size()));
    return line;
}

}  // namespace quillet
