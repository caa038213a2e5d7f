#pragma once

#include <QAccessibleInterface>
#include <QPointer>

class TStringGrid;

// One cell of a string grid as assistive technology sees it: its text is its
// name; a cell of a fixed row is a column header, one of a fixed column a row
// header. It holds only the grid and the cell's place, and reads the rest
// from the grid when asked. StringGridAccessible makes and keeps these.
class StringGridCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    StringGridCellAccessible(TStringGrid* grid, int col, int row);

    TStringGrid* Grid() const { return m_grid; }

    // False once the grid is gone or no longer has the cell.
    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    // Cells change through the grid's commands only.
    void setText(QAccessible::Text, const QString&) override {}
    // In screen coordinates; empty while the cell is scrolled out of view.
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    bool isSelected() const override;
    // The cells of the fixed rows above a cell below them, and of the fixed
    // columns before a cell after them; none for the headers themselves.
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override;
    int columnIndex() const override { return m_col; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override;

private:
    bool IsFixedRow() const;
    bool IsFixedCol() const;

    QPointer<TStringGrid> m_grid;
    int m_col;
    int m_row;
};
