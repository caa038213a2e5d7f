#!/usr/bin/env python3
"""Writes DecimalConversionCases.h: decimal texts at, just below and just above
the quarter points and midpoints between neighbouring 80-bit extended values
(normal, denormal and near overflow), a set of shorter decimals, and the value
each must convert to when rounded to nearest with ties to even.

Texts at those points have up to 11,515 significant digits, so the table holds
a tie as numerator x 2^binary_exponent and the test writes its digits out; the
FNV-1a hash of the text written here lets the test confirm it wrote the same.
The expected values come from exact rational arithmetic on the text itself.

Regenerate with:  python3 tests/generate_decimal_conversion_cases.py
"""

import random
import sys
from fractions import Fraction
from pathlib import Path

sys.set_int_max_str_digits(0)

LOWEST_EXPONENT = -16445  # quantum of the denormals and of the lowest binade
HIGHEST_EXPONENT = 16320  # quantum of the highest binade
TOP = 2**63
ALL = 2**64 - 1
SUBNORMAL_TIE_SIGNIFICAND = 6147234300482166144
# Far enough for the nudging digit to lie beyond every digit a midpoint has.
LONG_NUDGE_ZEROS = 12000


def floor_log2(x: Fraction) -> int:
    e = x.numerator.bit_length() - x.denominator.bit_length()
    if Fraction(2) ** e > x:
        e -= 1
    return e


def round_to_extended(x: Fraction):
    """(significand, exponent) of the nearest extended value to x >= 0, ties
    to even, or None when it rounds beyond the largest one."""
    if x == 0:
        return 0, 0
    exponent = max(floor_log2(x) - 63, LOWEST_EXPONENT)
    scaled = x / Fraction(2) ** exponent
    significand = scaled.numerator // scaled.denominator
    rest = scaled - significand
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and significand % 2 == 1):
        significand += 1
    if significand == 2**64:
        significand //= 2
        exponent += 1
    if exponent > HIGHEST_EXPONENT:
        return None
    return (significand, exponent) if significand else (0, 0)


def next_up(significand, exponent):
    if significand == ALL:
        return (TOP, exponent + 1) if exponent < HIGHEST_EXPONENT else None
    return significand + 1, exponent


def decrement(digits: str) -> str:
    return str(int(digits) - 1)


def tie_text(negative, numerator, binary_exponent, nudge, nudge_zeros) -> str:
    """The text the test writes for a tie case; keep in step with it."""
    if binary_exponent < 0:
        digits, power = str(numerator * 5**-binary_exponent), binary_exponent
    else:
        digits, power = str(numerator * 2**binary_exponent), 0
    if nudge > 0:
        digits += "0" * nudge_zeros + "1"
        power -= nudge_zeros + 1
    elif nudge < 0:
        digits = decrement(digits) + "9" * (nudge_zeros + 1)
        power -= nudge_zeros + 1
    return scientific_text(negative, digits, power)


def scientific_text(negative, digits, power) -> str:
    mantissa = digits[0] + ("." + digits[1:] if len(digits) > 1 else "")
    return ("-" if negative else "") + mantissa + "e" + str(power + len(digits) - 1)


def fnv1a(text: str) -> int:
    hash_value = 0xCBF29CE484222325
    for byte in text.encode():
        hash_value = ((hash_value ^ byte) * 0x100000001B3) % 2**64
    return hash_value


def literal(negative, rounded) -> str:
    if rounded is None:
        return "0x0p0L"
    significand, exponent = rounded
    sign = "-" if negative else ""
    if significand == 0:
        return sign + "0x0p0L"
    return f"{sign}0x{significand:X}p{exponent}L"


class Table:
    def __init__(self):
        self.ties = []
        self.texts = []
        self.names = set()

    def unique(self, name):
        assert name not in self.names, name
        self.names.add(name)
        return name

    def tie(self, label, significand, exponent, quarter, nudge=0, nudge_zeros=0, negative=False):
        """The point significand + quarter/4 steps above significand x 2^exponent."""
        numerator, binary_exponent = 4 * significand + quarter, exponent - 2
        while numerator % 2 == 0:
            numerator //= 2
            binary_exponent += 1
        text = tie_text(negative, numerator, binary_exponent, nudge, nudge_zeros)
        exact = abs(Fraction(text))
        point = Fraction(4 * significand + quarter, 4) * Fraction(2) ** exponent
        assert (exact == point) == (nudge == 0)
        rounded = round_to_extended(exact)
        # The same answer by the rule for ties, as a check on the arithmetic.
        by_rule = (significand, exponent)
        if quarter == 3 or (quarter == 2 and (nudge > 0 or (nudge == 0 and significand % 2))):
            by_rule = next_up(significand, exponent)
        assert rounded == (by_rule if by_rule != (0, exponent) else (0, 0)), label
        where = ["", " just above", " just below"][nudge]
        if nudge_zeros:
            where += f" after {nudge_zeros} zeros"
        name = f"{label}: {significand:#x}*2^{exponent} + {quarter}/4{where}"
        if negative:
            name = "minus " + name
        self.ties.append(
            (self.unique(name), negative, numerator, binary_exponent, nudge, nudge_zeros,
             fnv1a(text), rounded)
        )

    def quarters(self, label, significand, exponent, negative=False):
        for quarter in (1, 2, 3):
            self.tie(label, significand, exponent, quarter, negative=negative)

    def halfway_nudges(self, label, significand, exponent, nudge_zeros=0):
        for nudge in (1, -1):
            self.tie(label, significand, exponent, 2, nudge, nudge_zeros)

    def text(self, name, text):
        negative = text.startswith("-")
        rounded = round_to_extended(abs(Fraction(text)))
        self.texts.append((self.unique(name), text, rounded, negative))


def build(table: Table, rng: random.Random):
    # Around one: the binade boundary, where the step below is half the step above.
    table.quarters("one", TOP, -63)
    table.quarters("below one", ALL, -64)
    table.halfway_nudges("below one", ALL, -64)
    for _ in range(30):
        significand = rng.randrange(TOP, 2**64)
        exponent = rng.randrange(LOWEST_EXPONENT, HIGHEST_EXPONENT)
        table.quarters("normal", significand, exponent)
        table.halfway_nudges("normal", significand, exponent)
    for _ in range(5):
        table.quarters("below a binade", ALL, rng.randrange(LOWEST_EXPONENT, HIGHEST_EXPONENT))

    # Denormals, and the ties below the smallest one.
    table.tie("eighth of the smallest denormal", 0, LOWEST_EXPONENT - 1, 1)
    table.quarters("zero", 0, LOWEST_EXPONENT)
    table.halfway_nudges("zero", 0, LOWEST_EXPONENT)
    table.halfway_nudges("zero", 0, LOWEST_EXPONENT, LONG_NUDGE_ZEROS)
    table.quarters("smallest denormal", 1, LOWEST_EXPONENT)
    table.quarters("two denormal steps", 2, LOWEST_EXPONENT)
    table.quarters("largest denormal", TOP - 1, LOWEST_EXPONENT)
    table.quarters("smallest normal", TOP, LOWEST_EXPONENT, negative=True)
    # The longest midpoint of all: its last digit decides the tie.
    table.quarters("top of the lowest binade", ALL, LOWEST_EXPONENT)
    table.halfway_nudges("top of the lowest binade", ALL, LOWEST_EXPONENT)
    table.halfway_nudges("top of the lowest binade", ALL, LOWEST_EXPONENT, LONG_NUDGE_ZEROS)
    table.tie("subnormal tie example", SUBNORMAL_TIE_SIGNIFICAND, LOWEST_EXPONENT, 3)
    for _ in range(40):
        even = rng.randrange(2**62, TOP, 2)
        table.tie("even high denormal", even, LOWEST_EXPONENT, 3)
    for _ in range(10):
        even = rng.randrange(2**62, TOP, 2)
        table.tie("even high denormal", even, LOWEST_EXPONENT, 1)
        table.tie("even high denormal", even, LOWEST_EXPONENT, 2)
        odd = rng.randrange(2**62 + 1, TOP, 2)
        table.quarters("odd high denormal", odd, LOWEST_EXPONENT)
        low = rng.randrange(3, 2**62)
        table.quarters("low denormal", low, LOWEST_EXPONENT)
        table.halfway_nudges("low denormal", low, LOWEST_EXPONENT)
    even = rng.randrange(2**62, TOP, 2)
    table.halfway_nudges("even high denormal", even, LOWEST_EXPONENT, LONG_NUDGE_ZEROS)

    # The largest value and the overflow threshold halfway beyond it.
    table.quarters("largest", ALL, HIGHEST_EXPONENT)
    table.quarters("largest", ALL, HIGHEST_EXPONENT, negative=True)
    table.halfway_nudges("largest", ALL, HIGHEST_EXPONENT)
    table.halfway_nudges("largest", ALL, HIGHEST_EXPONENT, LONG_NUDGE_ZEROS)
    table.quarters("second largest", ALL - 1, HIGHEST_EXPONENT)
    table.quarters("third largest", ALL - 2, HIGHEST_EXPONENT)
    for _ in range(5):
        table.quarters("highest binade", rng.randrange(TOP, ALL - 2), HIGHEST_EXPONENT)

    table.text("large exponent cell", "3424035304964806862604861e4907")
    table.text("largest, 21 digits", "1.18973149535723176502e4932")
    table.text("overflow threshold, 21 digits", "1.18973149535723176506e4932")
    table.text("beyond the threshold, 21 digits", "1.18973149535723176508e4932")
    table.text("just above half the smallest denormal", "1.8226e-4951")
    table.text("just below half the smallest denormal", "1.8225e-4951")
    table.text("19 nines times 10^27", "9999999999999999999e27")
    table.text("19 nines times 10^-27", "9999999999999999999e-27")
    table.text("19 nines times 10^28", "9999999999999999999e28")
    table.text("2^64 - 1, 20 digits", str(2**64 - 1))
    table.text("2^64 + 1, 20 digits, a tie", str(2**64 + 1))
    table.text("20 nines", "9" * 20)
    # 10^28 is no extended value: a single product or quotient with the one
    # nearest to it rounds twice, and misses for these.
    near_power = round_to_extended(Fraction(10**28))
    near_power = Fraction(near_power[0]) * Fraction(2) ** near_power[1]
    for power, rounded_twice in ((28, lambda d: d * near_power), (-28, lambda d: d / near_power)):
        while True:
            digits = rng.randrange(10**18, 10**19)
            exact = Fraction(digits) * Fraction(10) ** power
            if round_to_extended(rounded_twice(Fraction(digits))) != round_to_extended(exact):
                break
        table.text(f"19 digits times 10^{power}", f"{digits}e{power}")
    table.text("20 digits", "12345678901234567891")
    table.text("10^-27 written out", "0." + "0" * 26 + "1")
    table.text("10^-28 written out", "0." + "0" * 27 + "1")
    table.text("minus 10^-5000", "-1e-4999")
    for i in range(20):
        digits = str(rng.randrange(1, 10**19))
        point = rng.randrange(0, len(digits) + 1)
        text = digits[:point] + "." + digits[point:] + "e" + str(rng.randrange(-20, 21))
        table.text(f"short decimal {i + 1}", text)
    for i in range(40):
        digits = str(rng.randrange(10**19, 10**40))
        lead = rng.randrange(-4951, 4933)
        table.text(f"long decimal {i + 1}", digits[0] + "." + digits[1:] + "e" + str(lead))


def write_header(table: Table, target: Path):
    lines = [
        "// Generated by generate_decimal_conversion_cases.py; do not edit.",
        "// Expected values come from exact rational arithmetic on each text.",
        "#pragma once",
        "",
        "// The text of a tie case is the decimal of numerator x 2^binaryExponent, with",
        "// the sign; nudge 1 appends nudgeZeros zeros and a 1, nudge -1 takes one from",
        "// the last digit and appends nudgeZeros + 1 nines. Written out in scientific",
        "// form (one digit, point, digits, 'e', exponent) its FNV-1a hash is textHash.",
        "struct DecimalTieCase {",
        "    const char* name;",
        "    bool negative;",
        "    const char* numerator;",
        "    int binaryExponent;",
        "    int nudge;",
        "    int nudgeZeros;",
        "    unsigned long long textHash;",
        "    bool overflows;",
        "    long double expected;",
        "};",
        "",
        "struct DecimalTextCase {",
        "    const char* name;",
        "    const char* text;",
        "    bool overflows;",
        "    long double expected;",
        "};",
        "",
        "// clang-format off",
        "inline constexpr DecimalTieCase DecimalTieCases[] = {",
    ]
    for name, negative, numerator, exponent, nudge, zeros, text_hash, rounded in table.ties:
        lines.append(
            f'    {{"{name}", {str(negative).lower()}, "{numerator}", {exponent}, {nudge}, '
            f"{zeros}, 0x{text_hash:016X}ULL, {str(rounded is None).lower()}, "
            f"{literal(negative, rounded)}}},"
        )
    lines += ["};", "", "inline constexpr DecimalTextCase DecimalTextCases[] = {"]
    for name, text, rounded, negative in table.texts:
        lines.append(
            f'    {{"{name}", "{text}", {str(rounded is None).lower()}, '
            f"{literal(negative, rounded)}}},"
        )
    lines += ["};", "// clang-format on"]
    target.write_text("\n".join(lines) + "\n")


def main():
    table = Table()
    build(table, random.Random(17))
    write_header(table, Path(__file__).with_name("DecimalConversionCases.h"))
    print(f"{len(table.ties)} tie cases, {len(table.texts)} text cases")


if __name__ == "__main__":
    main()
