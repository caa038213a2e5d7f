#pragma once

#include <QColor>

// The named colours the cell painting uses, taken from the running
// system's palette where the name is a system colour, or from a light
// palette in its place when the system's is dark.
namespace SystemColors {

QColor clWindow();          // window background
QColor clBtnFace();         // face of buttons
QColor clInactiveCaption(); // selection: a light tint of the inactive highlight
QColor clActiveBorder();    // outlines of ordinary cells
QColor clWindowText();
inline QColor clMoneyGreen()
{
    return QColor(192, 220, 192);
}
inline QColor clBlack()
{
    return QColor(0, 0, 0);
}

} // namespace SystemColors
