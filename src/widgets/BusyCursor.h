#pragma once

class QWidget;

// Shows the wait cursor over the whole program while it lives. Work that
// runs without the event loop keeps the screen as it was when it began: the
// window is repainted (what a closed dialog covered included) and the
// cursor shown before the work starts.
class BusyCursor {
public:
    explicit BusyCursor(QWidget* window);
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};
