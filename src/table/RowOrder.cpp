/*
 * Pairs the listed rows with their inverse, so lookups either way take constant time.
 */
#include "RowOrder.h"

#include <utility>

RowOrder::RowOrder(std::vector<int> dataRows, int tableRowCount)
    : m_listed(true), m_rows(std::move(dataRows)),
      m_indexOf(static_cast<std::size_t>(tableRowCount), -1)
{
    // Rows {5, 2} give m_indexOf[5] = 0 and m_indexOf[2] = 1.
    for (std::size_t index = 0; index < m_rows.size(); ++index)
        m_indexOf[static_cast<std::size_t>(m_rows[index])] = static_cast<int>(index);
}

int RowOrder::IndexOf(int tableRow) const
{
    // In file order m_indexOf is empty, so every row gives -1.
    if (tableRow < 0 || static_cast<std::size_t>(tableRow) >= m_indexOf.size())
        return -1;
    return m_indexOf[static_cast<std::size_t>(tableRow)];
}
