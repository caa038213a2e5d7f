#pragma once

#include <vector>

// Which data rows of a table a view shows, and in which order: a list of
// table rows, or every row in file order. The header rows are always shown
// and never listed.
class RowOrder {
public:
    // Every row, in file order.
    RowOrder() = default;
    // The listed table rows, each once, all below tableRowCount.
    RowOrder(std::vector<int> dataRows, int tableRowCount);

    bool IsFileOrder() const { return !m_listed; }
    // The shown data rows when listed.
    int Count() const { return static_cast<int>(m_rows.size()); }
    int TableRow(int index) const { return m_rows[static_cast<std::size_t>(index)]; }
    // Where the table row stands among the shown data rows; -1 when it is
    // not shown.
    int IndexOf(int tableRow) const;

private:
    bool m_listed = false;
    std::vector<int> m_rows;
    std::vector<int> m_indexOf; // by table row
};
