#pragma once

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

// A non-negative integer of any size, with the few operations that compare a
// long decimal exactly with a binary fraction: reading decimal digits, scaling
// by small numbers and by powers of five and two, multiplying, comparing.
class BigUnsigned {
public:
    explicit BigUnsigned(std::uint64_t value = 0)
    {
        if (value != 0)
            limbs.push_back(static_cast<std::uint32_t>(value));
        if (value >> 32 != 0)
            limbs.push_back(static_cast<std::uint32_t>(value >> 32));
    }

    // digits holds decimal digits only; leading zeros are allowed.
    static BigUnsigned FromDecimalDigits(std::string_view digits)
    {
        constexpr std::size_t ChunkDigits = 9;
        BigUnsigned number;
        std::size_t chunk = digits.size() % ChunkDigits;
        if (chunk == 0)
            chunk = ChunkDigits;
        while (!digits.empty()) {
            std::uint32_t chunkValue = 0;
            std::uint32_t scale = 1;
            for (const char digit : digits.substr(0, chunk)) {
                chunkValue = chunkValue * 10 + static_cast<std::uint32_t>(digit - '0');
                scale *= 10;
            }
            number.MultiplyAdd(scale, chunkValue);
            digits.remove_prefix(chunk);
            chunk = ChunkDigits;
        }
        return number;
    }

    // This becomes this × factor + addend; factor is not zero.
    void MultiplyAdd(std::uint32_t factor, std::uint32_t addend)
    {
        std::uint64_t carry = addend;
        for (std::uint32_t& limb : limbs) {
            const std::uint64_t product = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0)
            limbs.push_back(static_cast<std::uint32_t>(carry));
    }

    // This becomes this × 5^exponent; or, given a number of limbs to keep, a
    // value below that by less than a factor (1 - 2^(32 - 32 × keptLimbs))^steps,
    // one step for each 13 of the exponent: after each step only that many of
    // the most significant limbs stay. Returns the number of bits dropped,
    // which scale the result back up.
    unsigned MultiplyByPowerOfFive(unsigned exponent,
                                   std::size_t keptLimbs = std::numeric_limits<std::size_t>::max())
    {
        constexpr unsigned LargestStep = 13; // 5^13 < 2^32 < 5^14
        unsigned droppedBits = 0;
        while (exponent > 0) {
            const unsigned step = std::min(exponent, LargestStep);
            std::uint32_t power = 1;
            for (unsigned i = 0; i < step; ++i)
                power *= 5;
            MultiplyAdd(power, 0);
            if (limbs.size() > keptLimbs) {
                droppedBits += static_cast<unsigned>(32 * (limbs.size() - keptLimbs));
                limbs.erase(limbs.begin(), limbs.end() - static_cast<std::ptrdiff_t>(keptLimbs));
            }
            exponent -= step;
        }
        return droppedBits;
    }

    // This becomes this × 2^bits.
    void ShiftLeft(unsigned bits)
    {
        if (limbs.empty())
            return;
        const unsigned limbShift = bits / 32;
        const unsigned bitShift = bits % 32;
        if (bitShift != 0) {
            std::uint32_t carry = 0;
            for (std::uint32_t& limb : limbs) {
                const std::uint32_t next = limb >> (32 - bitShift);
                limb = (limb << bitShift) | carry;
                carry = next;
            }
            if (carry != 0)
                limbs.push_back(carry);
        }
        limbs.insert(limbs.begin(), limbShift, 0);
    }

    friend BigUnsigned operator*(const BigUnsigned& left, const BigUnsigned& right)
    {
        BigUnsigned product;
        if (left.limbs.empty() || right.limbs.empty())
            return product;
        product.limbs.assign(left.limbs.size() + right.limbs.size(), 0);
        for (std::size_t i = 0; i < left.limbs.size(); ++i) {
            std::uint64_t carry = 0;
            for (std::size_t j = 0; j < right.limbs.size(); ++j) {
                const std::uint64_t sum =
                    std::uint64_t{left.limbs[i]} * right.limbs[j] + product.limbs[i + j] + carry;
                product.limbs[i + j] = static_cast<std::uint32_t>(sum);
                carry = sum >> 32;
            }
            product.limbs[i + right.limbs.size()] = static_cast<std::uint32_t>(carry);
        }
        if (product.limbs.back() == 0)
            product.limbs.pop_back();
        return product;
    }

    // left × 2^leftShift compared with right, without building the shifted number.
    static std::strong_ordering CompareShifted(const BigUnsigned& left, unsigned leftShift,
                                               const BigUnsigned& right)
    {
        const std::size_t limbShift = leftShift / 32;
        const unsigned bitShift = leftShift % 32;
        const auto leftLimb = [&left](std::size_t index) {
            return index < left.limbs.size() ? left.limbs[index] : 0;
        };
        const auto shiftedLimb = [&](std::size_t index) -> std::uint32_t {
            if (index < limbShift)
                return 0;
            const std::size_t source = index - limbShift;
            if (bitShift == 0)
                return leftLimb(source);
            const std::uint32_t carried =
                source > 0 ? leftLimb(source - 1) >> (32 - bitShift) : std::uint32_t{0};
            return (leftLimb(source) << bitShift) | carried;
        };
        for (std::size_t index = std::max(left.limbs.size() + limbShift + 1, right.limbs.size());
             index-- > 0;) {
            const std::uint32_t leftLimbShifted = shiftedLimb(index);
            const std::uint32_t rightLimb =
                index < right.limbs.size() ? right.limbs[index] : std::uint32_t{0};
            if (leftLimbShifted != rightLimb)
                return leftLimbShifted <=> rightLimb;
        }
        return std::strong_ordering::equal;
    }

private:
    // Least significant first; the most significant is never zero.
    std::vector<std::uint32_t> limbs;
};
