/*
 * Appends the decimal texts of consecutive numbers to one string and finds each again by computing
 * its offset, so no index is stored. Reserve must therefore append in counting order without gaps,
 * continuing after m_last.
 */
#include "NumberTexts.h"

#include <array>
#include <charconv>

namespace {

int DigitCount(std::uint32_t number)
{
    int digits = 1;
    for (; number >= 10; number /= 10)
        ++digits;
    return digits;
}

// Where a number's text starts: after the texts of every number below it.
std::uint64_t OffsetOf(std::uint32_t number)
{
    // For 123: 9 one-digit texts take 9 bytes, 90 two-digit texts 180, and 100 to 122 take 69, so
    // it starts at 258.
    std::uint64_t offset = 0;
    std::uint64_t firstOfDigits = 1;
    const int digits = DigitCount(number);
    for (int shorter = 1; shorter < digits; ++shorter) {
        offset += 9 * firstOfDigits * static_cast<std::uint64_t>(shorter);
        firstOfDigits *= 10;
    }
    return offset + (number - firstOfDigits) * static_cast<std::uint64_t>(digits);
}

} // namespace

void NumberTexts::Reserve(std::uint32_t last)
{
    if (last <= m_last)
        return;
    // This is the exact final size, so the appends below never reallocate.
    m_texts.reserve(static_cast<std::size_t>(OffsetOf(last)) +
                    static_cast<std::size_t>(DigitCount(last)));
    // Counting up in decimal digits is cheaper than converting each number.
    std::array<char, 16> digits{};
    char* const end = digits.data() + digits.size();
    // An m_last of 0 starts as the digit "0", which the first step turns into "1".
    char* first = end - DigitCount(m_last);
    std::to_chars(first, end, m_last);
    for (std::uint32_t number = m_last + 1; number <= last; ++number) {
        char* digit = end;
        // Carries: 199 becomes 200, while 99 runs out of digits and gains a leading 1.
        while (digit != first && digit[-1] == '9')
            *--digit = '0';
        if (digit == first)
            *--first = '1';
        else
            ++digit[-1];
        m_texts.append(first, end);
    }
    m_last = last;
}

std::string_view NumberTexts::Text(std::uint32_t number) const
{
    return std::string_view(m_texts).substr(static_cast<std::size_t>(OffsetOf(number)),
                                            static_cast<std::size_t>(DigitCount(number)));
}

void NumberTexts::Clear()
{
    // Swapping with an empty string releases the buffer, which clear() would normally keep.
    std::string().swap(m_texts);
    m_last = 0;
}
