#pragma once

#include "GridRow.h"

#include <QFont>
#include <cstdint>
#include <string_view>

// Measures cell texts (Windows-1252 bytes) in the canvas's drawing font,
// which lays text out without shaping: a text's width is the rounded sum
// of its characters' advances, so it is added up from a table of the 256
// byte advances instead of laying each text out.
class TextMeasure {
public:
    explicit TextMeasure(const QFont& font);

    // The extent of the text as one line; 0 for no characters.
    int Width(std::string_view text) const;
    // The pixels of a text whose bytes' advances add up to `advances`.
    int Width(std::int64_t advances) const;
    int Height() const { return m_height; }
    // Each byte's advance, in the unit Width(std::int64_t) takes.
    const ByteAdvances& Advances() const { return m_advances; }

private:
    static constexpr int SubPixels = 64; // advances are multiples of 1/64 pixel

    ByteAdvances m_advances{};
    int m_height;
};
