#include "SystemColors.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <cmath>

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
    light.setColor(QPalette::Highlight, StandardHighlight());
    return light;
}

// The relative luminance of a colour, by the sRGB curve.
double Luminance(const QColor& colour)
{
    const auto linear = [](int channel) {
        const double value = channel / 255.0;
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) +
           0.0722 * linear(colour.blue());
}

QColor SelectionTint(const QColor& highlight, const QColor& window)
{
    // Black cell text must stay readable on it, so the full highlight colour
    // is too dark: a third of it over the window colour.
    return Blend(highlight, window, 1.0 / 3.0);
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
    // From the active highlight: Qt's palette for Windows makes the inactive
    // one a grey close to the window colour, which left the selection unseen.
    const QPalette palette = GridPalette();
    const QColor window = palette.color(QPalette::Base);
    const QColor tint = SelectionTint(palette.color(QPalette::Active, QPalette::Highlight), window);
    if (ContrastRatio(tint, window) >= MinimumSelectionContrast)
        return tint;
    return SelectionTint(StandardHighlight(), window);
}

QColor clActiveBorder()
{
    return GridPalette().color(QPalette::Mid);
}

QColor clWindowText()
{
    return GridPalette().color(QPalette::WindowText);
}

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double first = Luminance(a);
    const double second = Luminance(b);
    const double lighter = std::max(first, second);
    const double darker = std::min(first, second);
    return (lighter + 0.05) / (darker + 0.05);
}

} // namespace SystemColors
