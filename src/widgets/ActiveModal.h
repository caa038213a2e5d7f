#pragma once

class QDialog;

// Runs a dialog modally as the active window, with the keyboard, and then
// gives the keyboard back to the window and widget that had it before.
// Windows shows tool windows without activating them, and keys sent to the
// owner that the dialog disabled are dropped, so no window manager may be
// relied on to hand out the focus either way.
int ExecAsActiveWindow(QDialog& dialog);
