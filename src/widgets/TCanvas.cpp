/*
 * Carries out drawing operations given in logical pixels on the device pixels of an image. Painter
 * opens a QPainter on first use and reads the image's ratio; Physical then maps coordinates with
 * that ratio, so an operation calls Painter before Physical. The painter stays open between
 * operations until Flush, which has to come before the image is replaced or destroyed. Operations
 * that change the composition mode put it back, and those that paint end in NotifyChange.
 */
#include "TCanvas.h"

#include <QFontMetrics>
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// A cosmetic dashed pen: 18 pixels on, 6 off; the gaps take the brush colour.
constexpr int DashOn = 18;
// Phases 0 to 17 of a period are dash, 18 to 23 are gap.
constexpr int DashPeriod = 24;

// Not-xor undoes itself: drawing the same line a second time restores the pixels beneath.
QPainter::CompositionMode CompositionFor(TPenMode mode)
{
    return mode == TPenMode::pmNotXor ? QPainter::RasterOp_NotSourceXorDestination
                                      : QPainter::CompositionMode_SourceOver;
}

// The pixels a line covers along one axis, end point excluded, as [first, last + 1).
std::pair<int, int> HalfOpenSpan(int from, int to)
{
    // From 2 to 5 covers 2, 3 and 4, so {2, 5}; from 5 to 2 covers 5, 4 and 3, so {3, 6}. Equal
    // ends give one pixel, the thickness of a line across its direction.
    if (to > from)
        return {from, to};
    if (to < from)
        return {to + 1, from + 1};
    return {from, from + 1};
}

} // namespace

TCanvas::TCanvas(QImage* target) : m_target(target) {}

TCanvas::~TCanvas() = default;

QPainter& TCanvas::Painter()
{
    if (!m_painter) {
        m_ratio = m_target->devicePixelRatio();
        // This wraps the target's memory without copying it, so drawing lands in the target
        // itself. The wrapper is valid only as long as that memory is, which is why Flush must
        // precede a new image.
        m_pixels = QImage(m_target->bits(), m_target->width(), m_target->height(),
                          m_target->bytesPerLine(), m_target->format());
        m_painter.emplace(&m_pixels);
        m_painter->setRenderHint(QPainter::Antialiasing, false);
    }
    return *m_painter;
}

void TCanvas::Flush()
{
    // The painter has to end before the image it paints on goes away.
    m_painter.reset();
    m_pixels = QImage();
}

int TCanvas::Physical(int coordinate) const
{
    return qRound(coordinate * m_ratio);
}

QRect TCanvas::Physical(int left, int top, int right, int bottom) const
{
    // Both edges are mapped and the size is their difference, so neighbours meet without gap or
    // overlap. At a ratio of 1.5 logical pixel 0 covers [0, 2) and pixel 1 covers [2, 3).
    const int x = Physical(left);
    const int y = Physical(top);
    return QRect(x, y, Physical(right) - x, Physical(bottom) - y);
}

// The caller chooses the composition mode and must already have called Painter, since the blocks
// are computed from m_ratio before Painter is called here.
void TCanvas::FillPixels(const std::vector<QPoint>& pixels, const QColor& colour)
{
    std::vector<QRect> blocks;
    blocks.reserve(pixels.size());
    for (const QPoint& p : pixels)
        blocks.push_back(Physical(p.x(), p.y(), p.x() + 1, p.y() + 1));
    QPainter& painter = Painter();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRects(blocks.data(), static_cast<int>(blocks.size()));
}

void TCanvas::SetClip(const QRegion& clip)
{
    QPainter& painter = Painter();
    QRegion physical;
    // QRect's right and bottom are inclusive, hence the added ones.
    for (const QRect& rect : clip)
        physical += Physical(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1);
    painter.setClipRegion(physical);
}

void TCanvas::ClearClip()
{
    Painter().setClipping(false);
}

void TCanvas::FillRect(const TRect& rect)
{
    if (rect.IsEmpty())
        return;
    QPainter& painter = Painter();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.fillRect(Physical(rect.Left, rect.Top, rect.Right, rect.Bottom), Brush.Color);
    NotifyChange();
}

void TCanvas::FrameRect(const TRect& rect)
{
    if (rect.IsEmpty())
        return;
    // The four strips are separate FillRect calls, so OnChange runs four times for one frame.
    FillRect({rect.Left, rect.Top, rect.Right, rect.Top + 1});
    FillRect({rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom});
    FillRect({rect.Left, rect.Top, rect.Left + 1, rect.Bottom});
    FillRect({rect.Right - 1, rect.Top, rect.Right, rect.Bottom});
}

void TCanvas::DrawFocusRect(const TRect& rect)
{
    if (rect.IsEmpty())
        return;
    std::vector<QPoint> dots;
    const auto addDot = [&dots](int x, int y) {
        if ((x + y) % 2 == 0)
            dots.emplace_back(x, y);
    };
    for (int x = rect.Left; x < rect.Right; ++x) {
        addDot(x, rect.Top);
        // With a single row the bottom edge is the top edge; adding its dots twice would invert
        // them back. The same holds for a single column below, and the side loop leaves out the
        // corners for this reason.
        if (rect.Bottom - 1 > rect.Top)
            addDot(x, rect.Bottom - 1);
    }
    for (int y = rect.Top + 1; y < rect.Bottom - 1; ++y) {
        addDot(rect.Left, y);
        if (rect.Right - 1 > rect.Left)
            addDot(rect.Right - 1, y);
    }
    QPainter& painter = Painter();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    FillPixels(dots, Qt::white);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    NotifyChange();
}

void TCanvas::TextOut(int x, int y, const QString& text)
{
    if (text.isEmpty())
        return;
    // A character is at least a pixel wide: what lies beyond the image
    // width in characters can never show, and shaping it could take seconds.
    const int width = qRound(m_target->deviceIndependentSize().width());
    // At x = 90 in an image 100 wide, 11 characters are kept. The shortened text has exactly this
    // length, so the call below does not recurse again.
    const qsizetype visibleChars = std::max(0, width - x) + 1;
    if (text.size() > visibleChars) {
        TextOut(x, y, text.left(visibleChars));
        return;
    }
    const QFont font = DrawingFont(Font.Font);
    const QFontMetrics metrics(font);
    QPainter& painter = Painter();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.fillRect(Physical(x, y, x + metrics.horizontalAdvance(text), y + metrics.height()),
                     Brush.Color);
    painter.save();
    // The origin is rounded the same way as the background rectangle, so the two stay aligned;
    // scaling then draws the glyphs at device resolution.
    painter.translate(Physical(x), Physical(y));
    painter.scale(m_ratio, m_ratio);
    painter.setFont(font);
    painter.setPen(Font.Color);
    painter.drawText(0, metrics.ascent(), text);
    painter.restore();
    NotifyChange();
}

QFont TCanvas::DrawingFont(const QFont& font)
{
    QFont drawing = font;
    drawing.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    return drawing;
}

void TCanvas::MoveTo(int x, int y)
{
    m_penPos = {x, y};
    // Only MoveTo restarts the dashes; successive LineTo calls carry the pattern on around
    // corners.
    m_dashPhase = 0;
}

void TCanvas::LineTo(int x, int y)
{
    const QPoint from = m_penPos;
    const QPoint to(x, y);
    m_penPos = to;
    if (from == to)
        return;
    // Dashed and not-xor lines go through PlotDashed even when they are axis-aligned.
    if (Pen.Style == TPenStyle::psSolid && Pen.Mode == TPenMode::pmCopy &&
        (from.x() == to.x() || from.y() == to.y())) {
        // Axis-aligned solid lines are by far the most common: fill a strip.
        const auto [left, right] = HalfOpenSpan(from.x(), to.x());
        const auto [top, bottom] = HalfOpenSpan(from.y(), to.y());
        QPainter& painter = Painter();
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.fillRect(Physical(left, top, right, bottom), Pen.Color);
        NotifyChange();
        return;
    }
    PlotDashed(from, to);
}

// Steps from pixel to pixel with Bresenham's error term. From (0, 0) to (3, 1) it plots (0, 0),
// (1, 0) and (2, 1) and stops before the end point. The next segment starts with that point, so a
// joint is not drawn twice, which would cancel it in not-xor mode.
void TCanvas::PlotDashed(const QPoint& from, const QPoint& to)
{
    std::vector<QPoint> penDots;
    std::vector<QPoint> gapDots;
    const int dx = std::abs(to.x() - from.x());
    const int dy = -std::abs(to.y() - from.y());
    const int sx = from.x() < to.x() ? 1 : -1;
    const int sy = from.y() < to.y() ? 1 : -1;
    int err = dx + dy;
    QPoint p = from;
    while (p != to) {
        const bool inDash = Pen.Style == TPenStyle::psSolid || m_dashPhase % DashPeriod < DashOn;
        (inDash ? penDots : gapDots).push_back(p);
        ++m_dashPhase;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            p.rx() += sx;
        }
        if (e2 <= dx) {
            err += dx;
            p.ry() += sy;
        }
    }
    QPainter& painter = Painter();
    painter.setCompositionMode(CompositionFor(Pen.Mode));
    FillPixels(penDots, Pen.Color);
    FillPixels(gapDots, Brush.Color);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    NotifyChange();
}

void TCanvas::NotifyChange()
{
    if (OnChange)
        OnChange();
}
