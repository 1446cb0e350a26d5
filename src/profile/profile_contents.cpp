/*
 * Holds profile values as ordered sections of ordered entries, with hash maps beside them for
 * lookup. sections_ and indexes_ run in parallel: the index at a position maps key names to entry
 * positions in the section at the same position, and sectionByApp_ gives that position for an
 * application. Each change to the entries must update the maps too, or find returns the wrong
 * value.
 */
#include "profile/profile_contents.h"

namespace quillet {

namespace {

constexpr std::size_t kMaxNameLength = 255;

bool isNameByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte > 0x7E)
        return false;
    // A space passes here, so names may contain inner blanks; isValidProfileName refuses the outer
    // ones.
    return c != '[' && c != ']' && c != '=' && c != '"' && c != '\\' && c != ';' && c != '#';
}

}  // namespace

bool isValidProfileName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameLength)
        return false;
    if (name.front() == ' ' || name.back() == ' ')
        return false;
    for (char c : name) {
        if (!isNameByte(c))
            return false;
    }
    return true;
}

const std::size_t* ProfileContents::sectionIndex(std::string_view app) const {
    const auto found = sectionByApp_.find(std::string(app));
    return found == sectionByApp_.end() ? nullptr : &found->second;
}

ProfileSection& ProfileContents::sectionFor(std::string_view app) {
    if (const std::size_t* index = sectionIndex(app))
        return sections_[*index];
    // The size before push_back is the new section's position: with two sections present, the
    // third gets 2. The returned reference holds only until another section is added.
    sectionByApp_.emplace(std::string(app), sections_.size());
    sections_.push_back(ProfileSection{std::string(app), {}});
    indexes_.emplace_back();
    return sections_.back();
}

const ProfileValue* ProfileContents::find(std::string_view app, std::string_view key) const {
    const std::size_t* section = sectionIndex(app);
    if (section == nullptr)
        return nullptr;
    const auto& keys = indexes_[*section].keys;
    const auto found = keys.find(std::string(key));
    if (found == keys.end())
        return nullptr;
    // Points into the entries, so a later set, remove or orderKeys can invalidate it.
    return &sections_[*section].entries[found->second].value;
}

void ProfileContents::set(std::string_view app, std::string_view key, ProfileValue value) {
    ProfileSection& section = sectionFor(app);
    // sectionFor has already created the section if needed, so sectionIndex cannot return null
    // here.
    auto& keys = indexes_[*sectionIndex(app)].keys;
    const auto found = keys.find(std::string(key));
    if (found != keys.end()) {
        section.entries[found->second].value = std::move(value);
        return;
    }
    keys.emplace(std::string(key), section.entries.size());
    section.entries.push_back(ProfileEntry{std::string(key), std::move(value)});
}

bool ProfileContents::remove(std::string_view app, std::string_view key) {
    const std::size_t* index = sectionIndex(app);
    if (index == nullptr)
        return false;
    auto& keys = indexes_[*index].keys;
    const auto found = keys.find(std::string(key));
    if (found == keys.end())
        return false;
    auto& entries = sections_[*index].entries;
    // Copied out because erasing found from the map ends the iterator, while the loop below still
    // needs the position.
    const std::size_t position = found->second;
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(position));
    keys.erase(found);
    // Entries behind the gap moved up by one: removing b from a, b, c takes c from 2 to 1. An
    // emptied section stays in the list and still counts in comparisons.
    for (auto& [name, at] : keys) {
        if (at > position)
            --at;
    }
    return true;
}

void ProfileContents::orderKeys(std::string_view app, std::span<const std::string> order) {
    const std::size_t* index = sectionIndex(app);
    if (index == nullptr)
        return;
    auto& keys = indexes_[*index].keys;
    std::vector<ProfileEntry>& entries = sections_[*index].entries;
    std::vector<ProfileEntry> ordered;
    ordered.reserve(entries.size());
    std::vector<bool> taken(entries.size(), false);
    for (const std::string& key : order) {
        const auto found = keys.find(key);
        if (found == keys.end())
            continue;
        // The maps still hold the old positions during this loop. Each hit moves its entry out, so
        // order must not name a key twice.
        ordered.push_back(std::move(entries[found->second]));
        taken[found->second] = true;
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Entries x, b, a with the order a, b, c become a, b, x: c is absent and skipped, and x
        // follows.
        if (!taken[i])
            ordered.push_back(std::move(entries[i]));
    }
    entries = std::move(ordered);
    // Every position may have changed, so all are recorded anew; the key set itself is the same.
    for (std::size_t i = 0; i < entries.size(); ++i)
        keys[entries[i].key] = i;
}

}  // namespace quillet
