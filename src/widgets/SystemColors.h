#pragma once

#include <QColor>

// The named colours the cell painting uses, taken from the running
// system's palette where the name is a system colour, or from a light
// palette in its place when the system's is dark.
namespace SystemColors {

QColor clWindow();          // window background
QColor clBtnFace();         // face of buttons
QColor clInactiveCaption(); // selection: a light tint of the active highlight
QColor clActiveBorder();    // outlines of ordinary cells
QColor clWindowText();
// The contrast ratio of two colours as the web's accessibility guidelines
// define it: 1 for the same colour, 21 for black on white.
double ContrastRatio(const QColor& a, const QColor& b);

// The selection stands out at least this much from the cells around it;
// with black text on it kept at a contrast of 7 or more.
inline constexpr double MinimumSelectionContrast = 1.4;
// Windows 10's highlight, for palettes whose own is too pale or missing.
inline QColor StandardHighlight()
{
    return QColor(0, 120, 215);
}

inline QColor clMoneyGreen()
{
    return QColor(192, 220, 192);
}
inline QColor clBlack()
{
    return QColor(0, 0, 0);
}

} // namespace SystemColors
