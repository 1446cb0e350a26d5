// The profile service: named values under an application name, kept in one file between
// runs. Texts and raw data are stored apart; a text's stored size counts its terminating
// zero, as the callers size their buffers that way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace quillet {

class ProfileStore {
public:
    virtual ~ProfileStore() = default;

    // A file that does not exist yet opens as an empty profile.
    virtual Status open(const std::string& path) = 0;

    // Stored size in bytes; nullopt when the key is not there.
    virtual std::optional<std::size_t> querySize(std::string_view app,
                                                 std::string_view key) const = 0;

    // At most bufferSize - 1 bytes of a text value (the zero takes the last byte of the
    // caller's buffer). nullopt when the key is absent or holds data.
    virtual std::optional<std::string> readText(std::string_view app, std::string_view key,
                                                std::size_t bufferSize) const = 0;

    // At most bufferSize bytes of a data value; nullopt when absent or a text.
    virtual std::optional<std::vector<uint8_t>> readData(std::string_view app, std::string_view key,
                                                         std::size_t bufferSize) const = 0;

    // false when the store is not open or a name cannot be stored.
    virtual bool writeText(std::string_view app, std::string_view key, std::string_view text) = 0;
    virtual bool writeData(std::string_view app, std::string_view key,
                           std::span<const uint8_t> bytes) = 0;
    virtual bool removeKey(std::string_view app, std::string_view key) = 0;

    // Ends the session. When values were changed this is the save itself, and a failure is
    // reported here; the previous file is then left as it was.
    virtual Status close() = 0;
};

}  // namespace quillet
