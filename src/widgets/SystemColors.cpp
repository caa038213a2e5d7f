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

} // namespace

QColor clWindow()
{
    return QGuiApplication::palette().color(QPalette::Base);
}

QColor clBtnFace()
{
    return QGuiApplication::palette().color(QPalette::Button);
}

QColor clInactiveCaption()
{
    // Black cell text must stay readable on it, so the full highlight colour
    // is too dark: a third of it over the window colour.
    const QPalette palette = QGuiApplication::palette();
    return Blend(palette.color(QPalette::Inactive, QPalette::Highlight), clWindow(), 1.0 / 3.0);
}

QColor clActiveBorder()
{
    return QGuiApplication::palette().color(QPalette::Mid);
}

QColor clWindowText()
{
    return QGuiApplication::palette().color(QPalette::WindowText);
}

} // namespace SystemColors
