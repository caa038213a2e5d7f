/*
 * Keeps one text and paints it centred in the palette's placeholder colour, asking for a repaint
 * only when the text has changed.
 */
#include "HintPanel.h"

#include <QPainter>

HintPanel::HintPanel(QWidget* parent) : QWidget(parent) {}

void HintPanel::SetHint(const QString& hint)
{
    if (hint == m_hint)
        return;
    m_hint = hint;
    update();
}

void HintPanel::paintEvent(QPaintEvent*)
{
    if (m_hint.isEmpty())
        return;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_hint);
}
