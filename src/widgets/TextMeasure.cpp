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
    long long sum = 0;
    for (const char ch : text)
        sum += m_advances[static_cast<unsigned char>(ch)];
    const long long pixels = (sum + SubPixels / 2) / SubPixels;
    return static_cast<int>(std::min<long long>(pixels, std::numeric_limits<int>::max() / 2));
}
