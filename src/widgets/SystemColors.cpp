#include "SystemColors.h"

#include <QGuiApplication>
#include <QPalette>

namespace SystemColors {

namespace {

QColor Blend(const QColor& a, const QColor& b, double weightOfA)
{
    const auto mix = [weightOfA](int x, int y) {
        return static_cast<int>(x * weightOfA + y * (1.0 - weightOfA) + 0.5);
    };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

bool IsLight(const QPalette& palette)
{
    return palette.color(QPalette::Base).lightness() > palette.color(QPalette::Text).lightness() &&
           palette.color(QPalette::Window).lightness() >
               palette.color(QPalette::WindowText).lightness();
}

// The grid's own colours (money green, black outlines, black text on the
// selection) are light-theme colours: under a dark desktop palette the grid
// keeps the light one it was designed with, so that all of them still read.
QPalette GridPalette()
{
    const QPalette system = QGuiApplication::palette();
    if (IsLight(system))
        return system;
    QPalette light(Qt::black, QColor(240, 240, 240), Qt::white, QColor(160, 160, 160),
                   QColor(180, 180, 180), Qt::black, Qt::white, Qt::white, QColor(240, 240, 240));
    light.setColor(QPalette::Highlight, QColor(0, 120, 215));
    return light;
}

} // namespace

QColor clWindow()
{
    return GridPalette().color(QPalette::Base);
}

QColor clBtnFace()
{
    return GridPalette().color(QPalette::Button);
}

QColor clInactiveCaption()
{
    // Black cell text must stay readable on it, so the full highlight colour
    // is too dark: a third of it over the window colour.
    return Blend(GridPalette().color(QPalette::Inactive, QPalette::Highlight), clWindow(),
                 1.0 / 3.0);
}

QColor clActiveBorder()
{
    return GridPalette().color(QPalette::Mid);
}

QColor clWindowText()
{
    return GridPalette().color(QPalette::WindowText);
}

} // namespace SystemColors
