// The part of a profile store that works on values held in memory; the subclasses decide
// where the values come from on open and where they go on close.
#pragma once

#include "profile/profile_contents.h"
#include "profile/profile_store.h"

namespace quillet {

class ContentsProfileStore : public ProfileStore {
public:
    std::optional<std::size_t> querySize(std::string_view app, std::string_view key) const override;
    std::optional<std::string> readText(std::string_view app, std::string_view key,
                                        std::size_t bufferSize) const override;
    std::optional<std::vector<uint8_t>> readData(std::string_view app, std::string_view key,
                                                 std::size_t bufferSize) const override;
    bool writeText(std::string_view app, std::string_view key, std::string_view text) override;
    bool writeData(std::string_view app, std::string_view key,
                   std::span<const uint8_t> bytes) override;
    bool removeKey(std::string_view app, std::string_view key) override;

    const ProfileContents& contents() const { return contents_; }

protected:
    bool store(std::string_view app, std::string_view key, ProfileValue value);

    ProfileContents contents_;
    bool isOpen_ = false;
    bool changed_ = false;
};

}  // namespace quillet
