#pragma once

#include <QFont>
#include <QStringList>

// The font the windows are designed in: "MS Sans Serif" at 11 pixels
// (8 points at 96 pixels per inch). Where it is missing, the first sans-serif
// face of the list that is installed: Windows (and Wine) would otherwise take
// their default face, which ignores the style hint and is a serif one under
// Wine; Linux finds its own substitute through fontconfig.
inline QFont DesignFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
#ifdef Q_OS_WIN
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("Tahoma"), QStringLiteral("Segoe UI"),
                      QStringLiteral("Arial")});
#endif
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}
