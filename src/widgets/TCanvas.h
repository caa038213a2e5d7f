#pragma once

#include "GridTypes.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QSize>
#include <functional>
#include <optional>
#include <vector>

enum class TPenStyle { psSolid, psDash };
enum class TPenMode { pmCopy, pmNotXor };

struct TPen {
    TPenStyle Style = TPenStyle::psSolid;
    TPenMode Mode = TPenMode::pmCopy;
    QColor Color = Qt::black;
};

struct TBrush {
    QColor Color = Qt::white;
};

// A font with its colour, as the canvas and the font dialog carry it.
struct TFont {
    QFont Font;
    QColor Color = Qt::black;
    friend bool operator==(const TFont&, const TFont&) = default;
};

// Drawing surface over an image: brush, pen, font and the drawing operations
// the cell painting uses, with their pixel rules (lines exclude their end
// point, frames lie on the inner edge, focus frames invert pixels).
// Coordinates are logical pixels; an image with a device pixel ratio gets
// each logical pixel as the same block of its pixels in every operation, so
// whatever is drawn over something else covers exactly the same pixels, and
// text is drawn at the image's full resolution.
class TCanvas {
public:
    explicit TCanvas(QImage* target);
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TBrush Brush;
    TPen Pen;
    TFont Font;
    // Called after every drawing operation.
    std::function<void()> OnChange;

    void FillRect(const TRect& rect);
    // A one-pixel frame in the brush colour on the inner edge of rect.
    void FrameRect(const TRect& rect);
    // Dotted frame drawn by inverting pixels; drawing it twice removes it.
    void DrawFocusRect(const TRect& rect);
    // Text with its top-left corner at (x, y) on the brush colour, not clipped.
    void TextOut(int x, int y, const QString& text);
    // The font text is drawn and measured in: without shaping, so a text's
    // width is exactly the rounded sum of its characters' advances and can
    // be measured without laying the text out.
    static QFont DrawingFont(const QFont& font);
    void MoveTo(int x, int y);
    // Draws from the pen position up to, not including, (x, y).
    void LineTo(int x, int y);

    // Limits drawing to clip until ClearClip; the grid uses it while painting.
    void SetClip(const QRegion& clip);
    void ClearClip();
    // Ends drawing so the image can be shown or replaced.
    void Flush();

private:
    QPainter& Painter();
    // The image's pixels that logical pixels [left, right) x [top, bottom) cover.
    QRect Physical(int left, int top, int right, int bottom) const;
    int Physical(int coordinate) const;
    // Fills the blocks of the logical pixels in colour, each a block.
    void FillPixels(const std::vector<QPoint>& pixels, const QColor& colour);
    void PlotDashed(const QPoint& from, const QPoint& to);
    void NotifyChange();

    QImage* m_target;
    // The target's pixels seen at a ratio of 1, so that drawing is in its
    // pixels and every mapping from logical pixels is ours.
    QImage m_pixels;
    qreal m_ratio = 1;
    std::optional<QPainter> m_painter;
    QPoint m_penPos;
    int m_dashPhase = 0;
};
