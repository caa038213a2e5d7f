#include "CellChanges.h"

#include "CellGrid.h"
#include "VarInt.h"

namespace {

// A cell's place and sizes take one byte when it is the next column with
// an old text of up to 7 bytes and a new one of up to 15, the common case of
// a Modify; otherwise the byte LongForm, then the step from the column
// before, the old size and the new size as numbers.
constexpr unsigned char LongForm = 0x80;
constexpr std::size_t MaxShortOldSize = 7;
constexpr std::size_t MaxShortNewSize = 15;

// Steps to the right are the common case and take one byte; a step back
// still fits.
std::uint64_t ColumnStep(int previous, int col)
{
    const std::int64_t step = static_cast<std::int64_t>(col) - previous - 1;
    return step >= 0 ? static_cast<std::uint64_t>(step) * 2
                     : static_cast<std::uint64_t>(-step) * 2 - 1;
}

int ColumnAfterStep(int previous, std::uint64_t encoded)
{
    const std::int64_t step = (encoded & 1) == 0 ? static_cast<std::int64_t>(encoded / 2)
                                                 : -static_cast<std::int64_t>((encoded + 1) / 2);
    return static_cast<int>(previous + 1 + step);
}

} // namespace

void CellChanges::Add(int col, int row, std::string_view oldText, std::string_view newText)
{
    if (oldText == newText)
        return;
    int previousCol = -1;
    if (!m_runs.empty() && m_runs.back().row == row) {
        ++m_runs.back().cells;
        previousCol = m_lastCol;
    }
    else {
        m_runs.push_back({row, 1});
    }
    if (col == previousCol + 1 && oldText.size() <= MaxShortOldSize &&
        newText.size() <= MaxShortNewSize) {
        m_places += static_cast<char>(oldText.size() << 4 | newText.size());
    }
    else {
        m_places += static_cast<char>(LongForm);
        VarInt::Append(m_places, ColumnStep(previousCol, col));
        VarInt::Append(m_places, oldText.size());
        VarInt::Append(m_places, newText.size());
    }
    m_texts += oldText;
    m_texts += newText;
    m_lastCol = col;
    ++m_count;
}

void CellChanges::Reserve(std::size_t cells, std::size_t textBytes)
{
    m_places.reserve(cells);
    m_texts.reserve(textBytes);
}

void CellChanges::Release()
{
    // Assigning an empty value may keep the old buffer; a swap hands it over.
    std::vector<RowRun>().swap(m_runs);
    std::string().swap(m_places);
    std::string().swap(m_texts);
    m_count = 0;
}

void CellChanges::Trim()
{
    m_runs.shrink_to_fit();
    m_places.shrink_to_fit();
    m_texts.shrink_to_fit();
}

std::size_t CellChanges::ByteSize() const
{
    return sizeof(*this) + m_runs.capacity() * sizeof(RowRun) + m_places.capacity() +
           m_texts.capacity();
}

bool CellChanges::Reader::Next()
{
    int previousCol = col;
    if (cellsLeftInRun == 0) {
        if (run == changes.m_runs.size())
            return false;
        row = changes.m_runs[run].row;
        cellsLeftInRun = changes.m_runs[run].cells;
        ++run;
        previousCol = -1;
    }
    --cellsLeftInRun;
    const std::string_view places = changes.m_places;
    const auto first = static_cast<unsigned char>(places[placeAt++]);
    std::size_t oldLength = first >> 4;
    std::size_t newLength = first & 0x0F;
    col = previousCol + 1;
    if (first == LongForm) {
        col = ColumnAfterStep(previousCol, VarInt::Read(places, placeAt));
        oldLength = static_cast<std::size_t>(VarInt::Read(places, placeAt));
        newLength = static_cast<std::size_t>(VarInt::Read(places, placeAt));
    }
    const std::string_view texts = changes.m_texts;
    oldText = texts.substr(textAt, oldLength);
    newText = texts.substr(textAt + oldLength, newLength);
    textAt += oldLength + newLength;
    return true;
}

void CellChanges::WriteTo(CellGrid& grid, Side side) const
{
    std::vector<CellText> rowCells;
    Reader reader(*this);
    bool more = reader.Next();
    while (more) {
        const int row = reader.row;
        rowCells.clear();
        // A run ends where the next cell's row differs; two runs of one row
        // are written one after the other.
        const std::size_t run = reader.run;
        do {
            rowCells.push_back({reader.col, side == Side::Old ? reader.oldText : reader.newText});
            more = reader.Next();
        } while (more && reader.run == run);
        grid.SetRowCells(row, rowCells);
    }
}
