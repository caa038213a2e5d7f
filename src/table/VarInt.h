#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// Numbers in as few bytes as they need: seven bits a byte, the lowest
// first, the high bit set on every byte but the last. Sizes and columns are
// mostly small, so most take one byte.
namespace VarInt {

inline std::size_t Size(std::uint64_t number)
{
    std::size_t size = 1;
    for (; number >= 0x80; number >>= 7)
        ++size;
    return size;
}

// Bytes is any container of char with push_back.
template <typename Bytes> void Append(Bytes& bytes, std::uint64_t number)
{
    for (; number >= 0x80; number >>= 7)
        bytes.push_back(static_cast<char>((number & 0x7F) | 0x80));
    bytes.push_back(static_cast<char>(number));
}

// Reads the number at `at` and moves `at` past it.
inline std::uint64_t Read(std::string_view bytes, std::size_t& at)
{
    std::uint64_t number = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(bytes[at++]);
        number |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0)
            return number;
    }
}

// Read for bytes from outside, which may end early or run on too long:
// nullopt, and `at` somewhere past where it was, then.
inline std::optional<std::uint64_t> TryRead(std::string_view bytes, std::size_t& at)
{
    std::uint64_t number = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        if (at >= bytes.size())
            return std::nullopt;
        const auto byte = static_cast<unsigned char>(bytes[at++]);
        number |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0)
            return number;
    }
    return std::nullopt;
}

} // namespace VarInt
