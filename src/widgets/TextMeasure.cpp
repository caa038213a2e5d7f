/*
 * Turns a font into a table of 256 byte advances once, at construction, so that measuring a text
 * later is only table lookups and a sum.
 */
#include "TextMeasure.h"

#include "TCanvas.h"
#include "Win1252.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <limits>

TextMeasure::TextMeasure(const QFont& font)
{
    const QFont drawing = TCanvas::DrawingFont(font);
    const QFontMetricsF metrics(drawing);
    for (int byte = 0; byte < 256; ++byte) {
        const char ch = static_cast<char>(byte);
        const qreal advance = metrics.horizontalAdvance(DecodeWin1252(std::string_view(&ch, 1)));
        m_advances[static_cast<std::size_t>(byte)] = std::llround(advance * SubPixels);
    }
    m_height = QFontMetrics(drawing).height();
}

int TextMeasure::Width(std::string_view text) const
{
    std::int64_t sum = 0;
    // The cast keeps bytes from 0x80 up, negative where char is signed, as indexes 128 to 255.
    for (const char ch : text)
        sum += m_advances[static_cast<unsigned char>(ch)];
    return Width(sum);
}

int TextMeasure::Width(std::int64_t advances) const
{
    // Rounds to the nearest pixel, halves up: 95 gives 127 / 64 = 1, 96 gives 128 / 64 = 2.
    const std::int64_t pixels = (advances + SubPixels / 2) / SubPixels;
    return static_cast<int>(std::min<std::int64_t>(pixels, std::numeric_limits<int>::max() / 2));
}
