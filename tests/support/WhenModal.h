#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

// Runs action on the next modal window of type Window once it is the active
// modal window: for tests that drive real dialogs shown with exec(). The
// timer fires inside the dialog's own event loop; while another modal window
// (or none) is active it tries again on the next pass, a bounded number of
// times. Nothing runs once context is gone, so an action that never ran
// cannot outlive the test that scheduled it.
template <typename Window>
void WhenModal(QObject& context, std::function<void(Window&)> action, int triesLeft = 1000)
{
    QTimer::singleShot(0, &context, [&context, action = std::move(action), triesLeft]() mutable {
        if (auto* window = qobject_cast<Window*>(QApplication::activeModalWidget()))
            action(*window);
        else if (triesLeft > 0)
            WhenModal<Window>(context, std::move(action), triesLeft - 1);
    });
}
