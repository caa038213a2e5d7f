#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <deque>

class TStringGrid;
struct TGridRect;

// A string grid as assistive technology sees it: a table whose row r and
// column c are the grid's, whose fixed rows and columns head the others, whose
// current cell is its focused child and whose selection is its selected cells.
// Cell interfaces are made as they are asked for and only the latest
// KeptCells of them are kept, so a table of millions of rows costs no more
// than one of ten: a cell dropped is made anew, with a new id, when asked for
// again. Lists of cells name at most ListedCells of them.
class StringGridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    static constexpr int KeptCells = 1024;
    static constexpr int ListedCells = 256;

    // Has every string grid seen through this class from now on.
    static void InstallFactory();

    explicit StringGridAccessible(TStringGrid* grid);
    ~StringGridAccessible() override;

    // The cell's interface; nullptr outside the grid.
    QAccessibleInterface* Cell(int col, int row) const;
    // The block's cells row by row, at most ListedCells of them.
    QList<QAccessibleInterface*> CellsOf(const TGridRect& block) const;

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QAccessibleInterface* focusChild() const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    // Children are the cells row by row: child i is cell (i % columns, i / columns),
    // as far as an int counts.
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int columnCount() const override;
    int rowCount() const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    // The texts of the column's fixed rows, or of the row's fixed columns.
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    // A row or column counts as selected when all of its data cells are.
    int selectedColumnCount() const override;
    int selectedRowCount() const override;
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    // The grid's selection is one block that its keys and mouse move; these
    // change nothing.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // Cells moved: the kept ones go. Texts changed: the kept cells among
    // them announce their new names.
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

private:
    TStringGrid* Grid() const;
    // The data cells, all selected, of the rows (or columns) that are wholly selected.
    TGridRect WhollySelected(bool rows) const;
    QString HeaderText(const TGridRect& headers) const;
    void TrimCells();
    void DropCells();

    mutable QHash<qint64, QAccessible::Id> m_cellIds;
    mutable std::deque<qint64> m_cellOrder; // oldest first
    mutable bool m_trimPending = false;
};
