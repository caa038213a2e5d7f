#pragma once

#include <QFont>

// The font the windows are designed in: "MS Sans Serif" at 11 pixels
// (8 points at 96 pixels per inch); the system substitutes a similar face
// where it is not installed. Without the hint, Windows (and Wine) would
// substitute its default face, a serif one under Wine.
inline QFont DesignFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}
