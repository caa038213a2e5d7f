#pragma once

#include <limits>
#include <optional>
#include <string_view>

// Numbers held in cells are 80-bit extended values; a toolchain whose long
// double is anything else must not build rather than compute other numbers.
static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the 80-bit extended format with a 64-bit significand");

// The rule that decides whether a cell's text is a number, and its value.
namespace NumericText {

// True when the text contains a '%' anywhere.
bool IsPercent(std::string_view text);

// The part of a cell text that holds its number: the text before the first
// '%' (the whole text when there is none), with every byte from 0 to 32
// removed from both ends. Views into the given text.
std::string_view NumberPart(std::string_view text);

// The value of number text: blanks (byte 32 only), an optional sign, digits,
// an optional '.' with digits (at least one digit or the point), an optional
// exponent ('E' or 'e', optional sign, digits read only while the exponent is
// below 500; no digits stands for 0), blanks, the end. A byte 0 ends the text.
// The value is the decimal value rounded to nearest (ties to even) into long
// double; nullopt when the text is not number text or the value overflows.
// Values too small for the format become denormals or zero.
std::optional<long double> ToNumber(std::string_view numberPart);

// True when the number part of the cell text is number text.
bool IsNumber(std::string_view text);

// True when the number part is an optional '+' or '-' and decimal digits
// only, leading zeros allowed, whose value is a signed 32-bit integer.
bool IsIntegerText(std::string_view numberPart);

} // namespace NumericText
