#pragma once

#include <QFont>
#include <array>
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
    int Height() const { return m_height; }

private:
    static constexpr int SubPixels = 64; // advances are multiples of 1/64 pixel

    std::array<long long, 256> m_advances{};
    int m_height;
};
