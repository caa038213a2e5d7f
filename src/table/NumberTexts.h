#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// The decimal texts of the numbers 1 to a limit: a numbered column's cells
// as views, without a string each. The texts are made a block of numbers
// at a time when one of them is first asked for, so the numbers of rows
// that are never looked at cost nothing.
class NumberTexts {
public:
    // Makes every number up to `last` available.
    void Reserve(std::uint32_t last);
    // The text of number (1 to the reserved last); it stays valid until
    // Clear. Makes its block if need be, so not for several threads at once.
    std::string_view Text(std::uint32_t number) const;
    void Clear();

    // The bytes a number's text takes once made: room for the widest.
    static constexpr std::size_t SlotSize = 10;

private:
    static constexpr std::uint32_t BlockSize = 4096;

    // Block b holds numbers b * BlockSize + 1 on, each at the start of its slot.
    mutable std::vector<std::unique_ptr<char[]>> m_blocks;
    std::uint32_t m_last = 0;
};
