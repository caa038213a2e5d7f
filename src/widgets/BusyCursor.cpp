/*
 * Pairs one override cursor push with one pop, and leaves user input queued while painting.
 */
#include "BusyCursor.h"

#include <QApplication>
#include <QWidget>

BusyCursor::BusyCursor(QWidget* window)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    window->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

BusyCursor::~BusyCursor()
{
    QApplication::restoreOverrideCursor();
}
