#!/usr/bin/env python3
"""Writes GeneralNumberFormatCases.h: long double inputs and the texts the
general number format must give for them.

The expected texts are computed here with exact rational arithmetic, apart
from the C++ code under test: each input is rounded to the nearest 80-bit
extended value (64-bit significand, ties to even), written as an exact
hexadecimal literal, and formatted by the rules of the general number format.

Regenerate with:  python3 tests/generate_general_number_format_cases.py
"""

from fractions import Fraction
from pathlib import Path

SIGNIFICAND_BITS = 64
MIN_NORMAL_EXPONENT = -16382  # smallest normal value is 2^-16382
MAX_EXPONENT = 16383
MIN_QUANTUM_EXPONENT = MIN_NORMAL_EXPONENT - (SIGNIFICAND_BITS - 1)

LDBL_MIN = Fraction(2) ** MIN_NORMAL_EXPONENT
LDBL_MAX = (2**SIGNIFICAND_BITS - 1) * Fraction(2) ** (MAX_EXPONENT - SIGNIFICAND_BITS + 1)


def round_half_even(x: Fraction) -> int:
    floor = x.numerator // x.denominator
    rest = x - floor
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and floor % 2 == 1):
        return floor + 1
    return floor


def floor_log2(x: Fraction) -> int:
    """The e with 2^e <= x < 2^(e+1), for x > 0."""
    e = x.numerator.bit_length() - x.denominator.bit_length()
    if Fraction(2) ** e > x:
        e -= 1
    return e


def to_extended(x: Fraction):
    """Nearest extended value as (negative, significand, binary exponent)."""
    negative = x < 0
    x = abs(x)
    if x == 0:
        return negative, 0, 0
    quantum = max(floor_log2(x) - (SIGNIFICAND_BITS - 1), MIN_QUANTUM_EXPONENT)
    significand = round_half_even(x / Fraction(2) ** quantum)
    if significand == 2**SIGNIFICAND_BITS:
        significand //= 2
        quantum += 1
    if quantum + SIGNIFICAND_BITS - 1 > MAX_EXPONENT:
        raise ValueError(f"{x} overflows the extended format")
    return negative, significand, quantum


def extended_value(negative, significand, quantum) -> Fraction:
    value = significand * Fraction(2) ** quantum
    return -value if negative else value


def hex_literal(negative, significand, quantum) -> str:
    return f"{'-' if negative else ''}0x{significand:X}p{quantum}L"


def decimal_exponent(x: Fraction) -> int:
    """The e with 10^(e-1) <= x < 10^e, for x > 0."""
    e = (floor_log2(x) * 30103) // 100000
    while Fraction(10) ** e <= x:
        e += 1
    while Fraction(10) ** (e - 1) > x:
        e -= 1
    return e


def general_format(x: Fraction) -> str:
    if abs(x) < LDBL_MIN:
        return "0"
    magnitude = abs(x)
    e = decimal_exponent(magnitude)
    first = round_half_even(magnitude * Fraction(10) ** (18 - e))
    if first == 10**18:
        first //= 10
        e += 1
    text18 = str(first)
    cut = int(text18[:15]) + (1 if text18[15] >= "5" else 0)
    if cut == 10**15:
        cut //= 10
        e += 1
    digits = str(cut).rstrip("0")
    if -3 <= e <= 15:
        if e <= 0:
            text = "0." + "0" * (-e) + digits
        elif len(digits) <= e:
            text = digits + "0" * (e - len(digits))
        else:
            text = digits[:e] + "." + digits[e:]
    else:
        text = digits[0]
        if len(digits) > 1:
            text += "." + digits[1:]
        text += "E" + str(e - 1)
    return "-" + text if x < 0 else text


# (row name, exact input before rounding to the extended format)
CASES = [
    ("zero", Fraction(0)),
    ("one", Fraction(1)),
    ("minus one", Fraction(-1)),
    ("half", Fraction(1, 2)),
    ("1.5", Fraction(3, 2)),
    ("minus 2.5", Fraction(-5, 2)),
    ("200", Fraction(200)),
    ("0.1", Fraction("0.1")),
    ("123.456", Fraction("123.456")),
    ("one third", Fraction(1, 3)),
    ("two thirds", Fraction(2, 3)),
    ("0.30000000000000004", Fraction("0.30000000000000004")),
    ("1E-4 lowest fixed exponent", Fraction("0.0001")),
    ("1E-5 first scientific below", Fraction("0.00001")),
    ("5E-5", Fraction("0.00005")),
    ("minus 5E-5", Fraction("-0.00005")),
    ("0.0012345", Fraction("0.0012345")),
    ("0.00012345 fixed", Fraction("0.00012345")),
    ("1.2345E-5 scientific", Fraction("0.000012345")),
    ("9.99999999999999E-5 stays scientific", Fraction("0.0000999999999999999")),
    ("carry lifts to 0.0001", Fraction("0.00009999999999999996")),
    ("1.5E14 written out", Fraction("150000000000000")),
    ("999999999999999 highest fixed", Fraction("999999999999999")),
    ("999999999999999.4 drops the fraction", Fraction("999999999999999.4")),
    ("999999999999999.5 carries to 1E15", Fraction("999999999999999.5")),
    ("1E15", Fraction(10**15)),
    ("1.5E15", Fraction("1.5e15")),
    ("minus 1.5E15", Fraction("-1.5e15")),
    ("1E16", Fraction(10**16)),
    ("0.9999999999999994 keeps 15 nines", Fraction("0.9999999999999994")),
    ("0.9999999999999995 carries to 1", Fraction("0.9999999999999995")),
    ("1.99999999999999999 carries to 2", Fraction("1.99999999999999999")),
    ("16th digit after 18-digit rounding", Fraction("0.1234567890123454996")),
    ("18 digits then 15", Fraction(123456789012345678)),
    ("2^32", Fraction(2**32)),
    ("2^62 - 2^32 + 1", Fraction(2**62 - 2**32 + 1)),
    ("1E100", Fraction(10**100)),
    ("1E-100", Fraction(1, 10**100)),
    ("1E-4931", Fraction(1, 10**4931)),
    ("largest extended", LDBL_MAX),
    ("minus largest extended", -LDBL_MAX),
    ("smallest normal", LDBL_MIN),
    ("largest denormal", LDBL_MIN - Fraction(2) ** MIN_QUANTUM_EXPONENT),
    ("smallest denormal", Fraction(2) ** MIN_QUANTUM_EXPONENT),
    ("minus denormal", -(Fraction(2) ** MIN_QUANTUM_EXPONENT) * 12345),
]


def main():
    lines = [
        "// Generated by generate_general_number_format_cases.py; do not edit.",
        "// Each input is an exact extended value; the expected text was computed",
        "// with exact rational arithmetic.",
        "#pragma once",
        "",
        "struct GeneralNumberFormatCase {",
        "    const char* name;",
        "    long double value;",
        "    const char* expected;",
        "};",
        "",
        "inline constexpr GeneralNumberFormatCase GeneralNumberFormatCases[] = {",
    ]
    for name, exact in CASES:
        extended = to_extended(exact)
        expected = general_format(extended_value(*extended))
        lines.append(f'    {{"{name}", {hex_literal(*extended)}, "{expected}"}},')
    lines.append("};")
    target = Path(__file__).with_name("GeneralNumberFormatCases.h")
    target.write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
