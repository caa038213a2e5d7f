/*
 * Makes decimal texts in blocks of fixed-size slots: Reserve must cover a number before Text fills
 * its block on first request and returns a view into it.
 */
#include "NumberTexts.h"

#include <charconv>

void NumberTexts::Reserve(std::uint32_t last)
{
    if (last <= m_last)
        return;
    // Growing moves only the block pointers, so views given out earlier stay valid.
    m_blocks.resize((static_cast<std::size_t>(last) + BlockSize - 1) / BlockSize);
    m_last = last;
}

std::string_view NumberTexts::Text(std::uint32_t number) const
{
    const std::uint32_t block = (number - 1) / BlockSize;
    std::unique_ptr<char[]>& slots = m_blocks[block];
    if (!slots) {
        slots = std::make_unique_for_overwrite<char[]>(BlockSize * SlotSize);
        const std::uint32_t first = block * BlockSize + 1;
        for (std::uint32_t i = 0; i < BlockSize; ++i) {
            char* const slot = slots.get() + i * SlotSize;
            std::to_chars(slot, slot + SlotSize, first + i);
        }
    }
    const char* const slot = slots.get() + ((number - 1) % BlockSize) * SlotSize;
    // Slots store neither length nor terminator, so the digits are counted from the number.
    std::size_t digits = 1;
    for (std::uint32_t rest = number; rest >= 10; rest /= 10)
        ++digits;
    return {slot, digits};
}

void NumberTexts::Clear()
{
    std::vector<std::unique_ptr<char[]>>().swap(m_blocks);
    m_last = 0;
}
