/*
 * Paints a row of sunken text panels from left to right. The setters schedule a repaint only when
 * a value really changes, and a new text is also announced by signal; changes made directly
 * through Panels() do neither.
 */
#include "TStatusBar.h"

#include <QPainter>
#include <qdrawutil.h>

namespace {

constexpr int PanelGap = 2;
constexpr int TextMargin = 2;

} // namespace

TStatusBar::TStatusBar(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TStatusBar::SetPanelText(int index, const QString& text)
{
    // at() throws for an index out of range, including a negative one, which the cast turns into a
    // huge value.
    TStatusPanel& panel = m_panels.at(static_cast<std::size_t>(index));
    if (panel.Text == text)
        return;
    panel.Text = text;
    update();
    emit PanelTextChanged(index, text);
}

void TStatusBar::SetPanelWidth(int index, int width)
{
    TStatusPanel& panel = m_panels.at(static_cast<std::size_t>(index));
    if (panel.Width == width)
        return;
    panel.Width = width;
    update();
}

void TStatusBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    int left = 0;
    for (std::size_t i = 0; i < m_panels.size(); ++i) {
        const TStatusPanel& panel = m_panels[i];
        // The last panel takes the rest of the bar, as a status bar does.
        const int width =
            i + 1 == m_panels.size() ? std::max(panel.Width, this->width() - left) : panel.Width;
        // The gap lies inside the panel's width: a panel 50 wide gets a frame of 48, and the next
        // starts at 50.
        const QRect frame(left, PanelGap, width - PanelGap, height() - PanelGap);
        left += width;
        if (frame.width() < 2 || frame.height() < 2)
            continue;
        qDrawShadePanel(&painter, frame, palette(), true, 1);
        painter.save();
        const QRect textRect = frame.adjusted(TextMargin, 0, -TextMargin, 0);
        // The surrounding save and restore keep this clip from affecting the next panel.
        painter.setClipRect(textRect);
        painter.drawText(textRect, static_cast<int>(panel.Alignment | Qt::AlignVCenter),
                         panel.Text);
        painter.restore();
    }
}
