#pragma once

#include "GridTypes.h"
#include "SelectionFigures.h"

#include <QObject>
#include <QString>

class QTimer;
class ShownTable;

// Counts the figures of a selection of several cells a part at a time, on
// turns of the event loop, so that a large selection never keeps the window
// from answering; tells the text to show when the count is done.
class SelectionFiguresCounter : public QObject {
    Q_OBJECT

public:
    explicit SelectionFiguresCounter(QObject* parent = nullptr);

    // Counts the selection's figures again if it, or (cellsChanged) its
    // cells, changed. A selection of one cell has no figures. The view must
    // outlive the count.
    void Count(const ShownTable& view, const TGridRect& selection, bool cellsChanged);
    // No figures to show.
    void Clear();

signals:
    // The figures to show; empty when there are none.
    void FiguresChanged(const QString& text);

private:
    // Counts a part of the selection; the rest on the next turn of the event loop.
    void CountPart();

    const ShownTable* m_view = nullptr;
    // The selection whose figures are being counted, how far, and what so far.
    TGridRect m_selection{-1, -1, -1, -1};
    int m_nextRow = 0;
    SelectionFigures m_figures;
    QTimer* m_timer;
};
