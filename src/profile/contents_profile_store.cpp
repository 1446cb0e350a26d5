/*
 * Serves reads and writes of profile values from contents_, without touching any file. Every
 * operation depends on isOpen_, which a subclass sets on open: while it is false, reads find
 * nothing and writes fail. Both write methods go through store, which checks the names and sets
 * changed_, the flag that tells a subclass's close whether there is something to save.
 */
#include "profile/contents_profile_store.h"

#include <algorithm>

namespace quillet {

std::optional<std::size_t> ContentsProfileStore::querySize(std::string_view app,
                                                           std::string_view key) const {
    const ProfileValue* value = isOpen_ ? contents_.find(app, key) : nullptr;
    if (value == nullptr)
        return std::nullopt;
    // Text counts one extra byte for a terminator, so "abc" reports 4 and data of three bytes
    // reports 3. Passing this size to readText returns the whole text.
    return value->bytes.size() + (value->kind == ValueKind::text ? 1 : 0);
}

std::optional<std::string> ContentsProfileStore::readText(std::string_view app,
                                                          std::string_view key,
                                                          std::size_t bufferSize) const {
    const ProfileValue* value = isOpen_ ? contents_.find(app, key) : nullptr;
    if (value == nullptr || value->kind != ValueKind::text || bufferSize == 0) {
        return std::nullopt;
    }
    // One byte of the buffer is reserved for the terminator: size 4 returns at most 3 bytes, and
    // size 0 was refused above because the subtraction would wrap.
    return value->bytes.substr(0, bufferSize - 1);
}

std::optional<std::vector<uint8_t>> ContentsProfileStore::readData(std::string_view app,
                                                                   std::string_view key,
                                                                   std::size_t bufferSize) const {
    const ProfileValue* value = isOpen_ ? contents_.find(app, key) : nullptr;
    if (value == nullptr || value->kind != ValueKind::data)
        return std::nullopt;
    // A buffer that is too small shortens the data without an error.
    const std::size_t n = std::min(bufferSize, value->bytes.size());
    return std::vector<uint8_t>(value->bytes.begin(),
                                value->bytes.begin() + static_cast<std::ptrdiff_t>(n));
}

bool ContentsProfileStore::store(std::string_view app, std::string_view key, ProfileValue value) {
    if (!isOpen_ || !isValidProfileName(app) || !isValidProfileName(key))
        return false;
    contents_.set(app, key, std::move(value));
    changed_ = true;
    return true;
}

bool ContentsProfileStore::writeText(std::string_view app, std::string_view key,
                                     std::string_view text) {
    return store(app, key, ProfileValue{ValueKind::text, std::string(text)});
}

bool ContentsProfileStore::writeData(std::string_view app, std::string_view key,
                                     std::span<const uint8_t> bytes) {
    return store(app, key, ProfileValue{ValueKind::data, std::string(bytes.begin(), bytes.end())});
}

bool ContentsProfileStore::removeKey(std::string_view app, std::string_view key) {
    if (!isOpen_)
        return false;
    // Removing a key that does not exist succeeds but leaves changed_ alone, so it causes no
    // rewrite on close.
    if (contents_.remove(app, key))
        changed_ = true;
    return true;
}

}  // namespace quillet
