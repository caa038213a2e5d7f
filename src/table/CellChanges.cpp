#include "CellChanges.h"

#include "CellGrid.h"

void CellChanges::Add(int col, int row, std::string_view oldText, std::string_view newText)
{
    if (oldText == newText)
        return;
    m_cells.push_back({col, row, static_cast<std::uint32_t>(m_texts.size()),
                       static_cast<std::uint32_t>(oldText.size()),
                       static_cast<std::uint32_t>(newText.size())});
    m_texts += oldText;
    m_texts += newText;
}

void CellChanges::Reserve(std::size_t cells, std::size_t textBytes)
{
    m_cells.reserve(cells);
    m_texts.reserve(textBytes);
}

void CellChanges::Release()
{
    // Assigning an empty value may keep the old buffer; a swap hands it over.
    std::vector<Cell>().swap(m_cells);
    std::string().swap(m_texts);
}

std::size_t CellChanges::ByteSize() const
{
    return sizeof(*this) + m_cells.capacity() * sizeof(Cell) + m_texts.capacity();
}

std::string_view CellChanges::Text(const Cell& cell, Side side) const
{
    const std::string_view texts = m_texts;
    return side == Side::Old ? texts.substr(cell.offset, cell.oldLength)
                             : texts.substr(cell.offset + cell.oldLength, cell.newLength);
}

void CellChanges::WriteTo(CellGrid& grid, Side side) const
{
    std::vector<CellText> rowCells;
    for (auto cell = m_cells.begin(); cell != m_cells.end();) {
        const int row = cell->row;
        rowCells.clear();
        for (; cell != m_cells.end() && cell->row == row; ++cell)
            rowCells.push_back({cell->col, Text(*cell, side)});
        grid.SetRowCells(row, rowCells);
    }
}
