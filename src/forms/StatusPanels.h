#pragma once

#include <QString>
#include <functional>

class QWidget;
class TStatusBar;

// What the main window's status bar shows: MOD, the file name or a notice
// or passing message in its place, the program's version, and after them
// panels as wide as their texts. The file name's panel takes the rest of
// the window's width.
class StatusPanels {
public:
    // The panels after the version.
    enum class Fitted {
        RowsShown = 4, // the rows a filter or sort shows
        Figures,       // of a selection of several cells
        Original,      // the current cell's original text
        Comparison,    // what differs from the original
    };

    // Lays out the bar's panels; the bar spans window, and both outlive this.
    StatusPanels(TStatusBar& bar, const QWidget& window);

    // MOD while the table has unsaved changes; in the file name's panel the
    // notice, once, or else the text made for the panel's width.
    void Update(bool modified, const std::function<QString(int width)>& fileNameText);
    // Shown once in the file name's panel by the next Update.
    void SetNotice(const QString& text);
    // Shown where the file name is until the next Update.
    void ShowMessage(const QString& text);
    // Shown at once, while work goes on without the event loop.
    void ShowProgress(const QString& text);
    // A longer text than a panel after the file name's has room for is cut
    // off at its edge.
    void ShowFitted(Fitted panel, const QString& text);
    const QString& Text(Fitted panel) const;

private:
    int FileNamePanelWidth() const;

    TStatusBar& m_bar;
    const QWidget& m_window;
    QString m_notice;
};
