// Little-endian fields at fixed offsets of a stored record. The writer and the reader have
// the same field() calls, so one list of fields per record serves both directions.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

namespace quillet {

class ByteWriter {
public:
    explicit ByteWriter(std::size_t size, std::size_t base = 0) : bytes_(size, 0), base_(base) {}

    template <std::integral T>
    void field(std::size_t at, T value) {
        auto bits = static_cast<std::make_unsigned_t<T>>(value);
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            put(at + i, static_cast<uint8_t>(bits & 0xFF));
            bits = static_cast<std::make_unsigned_t<T>>(bits >> 8);
        }
    }

    template <std::size_t N>
    void field(std::size_t at, const char (&text)[N]) {
        for (std::size_t i = 0; i < N; ++i)
            put(at + i, static_cast<uint8_t>(text[i]));
    }

    // Later fields are relative to base, for a record nested in another.
    void setBase(std::size_t base) { base_ = base; }
    std::vector<uint8_t> take() { return std::move(bytes_); }

private:
    void put(std::size_t at, uint8_t byte) {
        if (base_ + at < bytes_.size())
            bytes_[base_ + at] = byte;
    }

    std::vector<uint8_t> bytes_;
    std::size_t base_;
};

class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    template <std::integral T>
    void field(std::size_t at, T& value) {
        std::make_unsigned_t<T> bits = 0;
        for (std::size_t i = sizeof(T); i-- > 0;) {
            bits = static_cast<std::make_unsigned_t<T>>((bits << 8) | get(at + i));
        }
        value = static_cast<T>(bits);
    }

    // Always leaves the buffer zero-terminated.
    template <std::size_t N>
    void field(std::size_t at, char (&text)[N]) {
        bool terminated = false;
        for (std::size_t i = 0; i < N; ++i) {
            text[i] = static_cast<char>(get(at + i));
            terminated = terminated || text[i] == '\0';
        }
        if (!terminated)
            text[N - 1] = '\0';
    }

    void setBase(std::size_t base) { base_ = base; }
    bool ok() const { return ok_; }

private:
    uint8_t get(std::size_t at) {
        if (base_ + at >= bytes_.size()) {
            ok_ = false;
            return 0;
        }
        return bytes_[base_ + at];
    }

    std::span<const uint8_t> bytes_;
    std::size_t base_ = 0;
    bool ok_ = true;
};

}  // namespace quillet
