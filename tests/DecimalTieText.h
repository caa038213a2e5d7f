#pragma once

// The text of a tie case of DecimalConversionCases.h, written out in
// scientific form, and the hash that tells it was written out as generated.
// Shared by the Qt test and the checks that run without Qt.

#include "DecimalConversionCases.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace DecimalTieText {

// Decimal digits of numerator × 2^binaryExponent, in base 10^9 limbs (least
// significant first), apart from the code under test.
class DecimalDigits {
public:
    DecimalDigits(std::string_view numerator, int binaryExponent)
    {
        for (const char digit : numerator)
            MultiplyAdd(10, static_cast<std::uint32_t>(digit - '0'));
        // 5^13 and 2^30 keep a limb times the factor within 64 bits.
        const std::uint32_t base = binaryExponent < 0 ? 5 : 2;
        const int chunk = binaryExponent < 0 ? 13 : 30;
        for (int left = std::abs(binaryExponent); left > 0; left -= chunk) {
            std::uint32_t factor = 1;
            for (int i = 0; i < std::min(left, chunk); ++i)
                factor *= base;
            MultiplyAdd(factor, 0);
        }
        power = std::min(binaryExponent, 0);
    }

    std::string Text() const
    {
        std::string text = std::to_string(limbs.back());
        char limbText[16];
        for (auto limb = limbs.rbegin() + 1; limb != limbs.rend(); ++limb) {
            std::snprintf(limbText, sizeof limbText, "%09u", *limb);
            text += limbText;
        }
        return text;
    }

    int Power() const { return power; }

private:
    void MultiplyAdd(std::uint32_t factor, std::uint32_t addend)
    {
        constexpr std::uint64_t Base = 1'000'000'000;
        std::uint64_t carry = addend;
        for (std::uint32_t& limb : limbs) {
            const std::uint64_t value = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(value % Base);
            carry = value / Base;
        }
        for (; carry != 0; carry /= Base)
            limbs.push_back(static_cast<std::uint32_t>(carry % Base));
    }

    std::vector<std::uint32_t> limbs;
    int power = 0;
};

inline std::string TieText(const DecimalTieCase& tie)
{
    const DecimalDigits exact(tie.numerator, tie.binaryExponent);
    std::string digits = exact.Text();
    int power = exact.Power();
    if (tie.nudge > 0) {
        digits += std::string(static_cast<std::size_t>(tie.nudgeZeros), '0') + '1';
        power -= tie.nudgeZeros + 1;
    }
    else if (tie.nudge < 0) {
        std::size_t last = digits.size() - 1;
        for (; digits[last] == '0'; --last)
            digits[last] = '9';
        --digits[last];
        if (digits.size() > 1 && digits.front() == '0')
            digits.erase(0, 1);
        digits += std::string(static_cast<std::size_t>(tie.nudgeZeros) + 1, '9');
        power -= tie.nudgeZeros + 1;
    }
    std::string text = tie.negative ? "-" : "";
    text += digits.front();
    if (digits.size() > 1)
        text += '.' + digits.substr(1);
    return text + 'e' + std::to_string(power + static_cast<int>(digits.size()) - 1);
}

inline std::uint64_t Fnv1a(std::string_view text)
{
    std::uint64_t hash = 0xCBF29CE484222325;
    for (const char byte : text) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 0x100000001B3;
    }
    return hash;
}

} // namespace DecimalTieText
