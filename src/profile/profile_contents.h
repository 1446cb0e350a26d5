// The values of a profile in memory: sections per application, keys in the order in which
// they were first written.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quillet {

enum class ValueKind { text, data };

struct ProfileValue {
    ValueKind kind = ValueKind::text;
    std::string bytes;  // a text without its terminating zero
    bool operator==(const ProfileValue&) const = default;
};

struct ProfileEntry {
    std::string key;
    ProfileValue value;
    bool operator==(const ProfileEntry&) const = default;
};

struct ProfileSection {
    std::string app;
    std::vector<ProfileEntry> entries;
    bool operator==(const ProfileSection&) const = default;
};

// Application and key names must survive the file format as they are: printable ASCII
// without the format's own punctuation, no outer blanks.
bool isValidProfileName(std::string_view name);

class ProfileContents {
public:
    const ProfileValue* find(std::string_view app, std::string_view key) const;
    // A key already there keeps its place; a new one goes last in its section.
    void set(std::string_view app, std::string_view key, ProfileValue value);
    bool remove(std::string_view app, std::string_view key);
    // The keys named in order first, in that order; the others after them, as they stood.
    void orderKeys(std::string_view app, std::span<const std::string> order);

    const std::vector<ProfileSection>& sections() const { return sections_; }
    bool operator==(const ProfileContents& other) const { return sections_ == other.sections_; }

private:
    // Indexes keep parsing linear even for files with very many keys.
    struct SectionIndex {
        std::unordered_map<std::string, std::size_t> keys;
    };
    ProfileSection& sectionFor(std::string_view app);
    const std::size_t* sectionIndex(std::string_view app) const;

    std::vector<ProfileSection> sections_;
    std::vector<SectionIndex> indexes_;
    std::unordered_map<std::string, std::size_t> sectionByApp_;
};

}  // namespace quillet
