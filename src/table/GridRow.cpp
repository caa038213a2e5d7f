/*
 * Keeps one row's cells either as a view of a tab-separated line or in a single buffer of header,
 * end offsets and text. Reads branch on which form the row has: a line is searched for its tabs,
 * while a buffer gives a cell's place from two neighbouring offsets. Edits never change bytes in
 * place; they collect views of the old cells, build a new buffer from them and only then let the
 * old one go. A line that is edited thus becomes a buffer, and its own bytes stay untouched. The
 * row's number lives outside both forms, so rebuilding code must carry it over.
 */
#include "GridRow.h"

#include "FileFormat.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {

using FileFormat::FieldSeparator;

// The buffer starts with a 32-bit header: the cell count shifted left by one,
// its lowest bit telling 32-bit offsets from 16-bit ones. Rows with 64-bit
// offsets have the header "no cells, wide", which no stored row has
// otherwise, followed by their cell count.
constexpr std::uint32_t Bits64Header = 1;

// memcpy reads the value out of plain char storage without requiring alignment or an object of
// type T there.
template <typename T> T Load(const char* at)
{
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

template <typename T> void Store(char* at, T value)
{
    std::memcpy(at, &value, sizeof value);
}

std::size_t EndSize(GridRow::EndWidth width)
{
    switch (width) {
    case GridRow::EndWidth::Bits16:
        return sizeof(std::uint16_t);
    case GridRow::EndWidth::Bits32:
        return sizeof(std::uint32_t);
    case GridRow::EndWidth::Bits64:
        break;
    }
    return sizeof(std::uint64_t);
}

} // namespace

GridRow::EndWidth GridRow::EndWidthFor(std::uint64_t bytes)
{
    // The total size decides, since it is also the last and largest end offset: 65535 bytes still
    // fit 16 bits, 65536 need 32.
    if (bytes <= UINT16_MAX)
        return EndWidth::Bits16;
    if (bytes <= UINT32_MAX)
        return EndWidth::Bits32;
    return EndWidth::Bits64;
}

GridRow::GridRow(GridRow&& other) noexcept
    : m_bytes(std::exchange(other.m_bytes, nullptr)),
      m_lineSize(std::exchange(other.m_lineSize, 0)), m_number(other.m_number),
      m_isLine(other.m_isLine)
{
    // Bit-fields are reset by hand because std::exchange cannot bind a reference to them. The
    // source is left an empty row that owns nothing.
    other.m_number = 0;
    other.m_isLine = 0;
}

GridRow& GridRow::operator=(GridRow&& other) noexcept
{
    // Without this test a self-move would free the buffer and then keep nothing.
    if (this != &other) {
        Release();
        m_bytes = std::exchange(other.m_bytes, nullptr);
        m_lineSize = std::exchange(other.m_lineSize, 0);
        m_number = other.m_number;
        m_isLine = other.m_isLine;
        other.m_number = 0;
        other.m_isLine = 0;
    }
    return *this;
}

GridRow::~GridRow()
{
    Release();
}

void GridRow::Release()
{
    // Only an own buffer is deleted; a viewed line belongs to its loader. m_number is left alone,
    // which is how Assign keeps a row's number.
    if (!IsLine())
        delete[] m_bytes;
    m_bytes = nullptr;
    m_lineSize = 0;
    m_isLine = 0;
}

GridRow GridRow::OfLine(std::string_view line)
{
    GridRow row;
    // An empty line becomes a plain empty row, without a pointer into the text.
    if (!line.empty()) {
        row.m_bytes = line.data();
        row.m_lineSize = static_cast<std::uint32_t>(line.size());
        row.m_isLine = 1;
    }
    return row;
}

std::size_t GridRow::HeldBytes() const
{
    if (IsLine() || !m_bytes)
        return 0;
    const Layout layout = ReadLayout();
    const std::uint64_t text = layout.Count == 0 ? 0 : End(layout, layout.Count - 1);
    // Header and offsets are the distance to the first text byte, and the last end offset is the
    // text's length. Cells "ab", "" and "c" with 16-bit offsets take 4 + 6 + 3 = 13 bytes.
    return static_cast<std::size_t>(CellBytes(layout) - m_bytes) + static_cast<std::size_t>(text);
}

GridRow::Layout GridRow::ReadLayout() const
{
    // Three cells give header 6 with 16-bit offsets and 7 with 32-bit ones. A header of 1 means
    // that the count is in the next four bytes, so the offsets start at byte 8.
    if (!m_bytes)
        return {};
    const auto header = Load<std::uint32_t>(m_bytes);
    if (header == Bits64Header)
        return {Load<std::uint32_t>(m_bytes + sizeof header), EndWidth::Bits64, 2 * sizeof header};
    return {header >> 1, (header & 1) != 0 ? EndWidth::Bits32 : EndWidth::Bits16, sizeof header};
}

std::uint64_t GridRow::End(const Layout& layout, std::size_t col) const
{
    // The offset is where cell `col` ends, counted from the first text byte; `col` must be below
    // the layout's count.
    const char* at = m_bytes + layout.HeaderSize + EndSize(layout.Width) * col;
    switch (layout.Width) {
    case EndWidth::Bits16:
        return Load<std::uint16_t>(at);
    case EndWidth::Bits32:
        return Load<std::uint32_t>(at);
    case EndWidth::Bits64:
        break;
    }
    return Load<std::uint64_t>(at);
}

const char* GridRow::CellBytes(const Layout& layout) const
{
    return m_bytes + layout.HeaderSize + EndSize(layout.Width) * layout.Count;
}

std::string_view GridRow::StoredLine() const
{
    std::string_view line = Line();
    // Dropping trailing tabs makes a line count its cells as a buffer does, where the last stored
    // cell is never empty.
    while (!line.empty() && line.back() == FieldSeparator)
        line.remove_suffix(1);
    return line;
}

int GridRow::CellCount() const
{
    if (!IsLine())
        return static_cast<int>(ReadLayout().Count);
    const std::string_view line = StoredLine();
    // For "a", "", "b" and two empty fields, the trimmed line has 2 tabs and the count is 4: the
    // empty column 0, then columns 1 to 3.
    if (line.empty())
        return 0;
    // Column 0, then one field more than the tabs between them.
    return 2 + static_cast<int>(std::count(line.begin(), line.end(), FieldSeparator));
}

std::string_view GridRow::Cell(int col) const
{
    // Fresh fields make each call on a line start at its first field; loops over a row should pass
    // their own to the other overload.
    LineFields fields;
    return Cell(col, fields);
}

std::string_view GridRow::Cell(int col, LineFields& fields) const
{
    if (IsLine()) {
        if (col < FirstFileCol)
            return {};
        if (!fields.Of(Line()))
            fields.Restart(Line());
        return fields.Field(static_cast<std::size_t>(col - FirstFileCol));
    }
    const Layout layout = ReadLayout();
    if (col < 0 || static_cast<std::size_t>(col) >= layout.Count)
        return {};
    const auto index = static_cast<std::size_t>(col);
    // A cell begins where the one before it ends. With ends 2, 2 and 3, column 1 is empty and
    // column 2 is the single byte at 2.
    const std::uint64_t begin = index == 0 ? 0 : End(layout, index - 1);
    return {CellBytes(layout) + begin, static_cast<std::size_t>(End(layout, index) - begin)};
}

std::string_view GridRow::Text() const
{
    if (IsLine())
        return Line();
    const Layout layout = ReadLayout();
    if (layout.Count == 0)
        return {};
    return {CellBytes(layout), static_cast<std::size_t>(End(layout, layout.Count - 1))};
}

void GridRow::Cells(std::vector<std::string_view>& cells) const
{
    cells.clear();
    if (!IsLine()) {
        const auto count = static_cast<int>(ReadLayout().Count);
        for (int col = 0; col < count; ++col)
            cells.push_back(Cell(col));
        return;
    }
    std::string_view rest = StoredLine();
    if (rest.empty())
        return;
    // Column 0 has no field in the line, so an empty view holds its place and keeps column i at
    // index i.
    cells.emplace_back();
    for (;;) {
        const std::size_t tab = rest.find(FieldSeparator);
        // Without a further tab, substr takes the whole rest, so the last field is added before
        // the loop ends.
        cells.push_back(rest.substr(0, tab));
        if (tab == std::string_view::npos)
            return;
        rest.remove_prefix(tab + 1);
    }
}

void GridRow::AppendCells(int first, int end, char separator, std::string& out) const
{
    const int count = CellCount();
    int col = first;
    // The line can be copied whole only if no stored cell lies at or past `end`. The loop then
    // adds just the separators of the empty columns: two fields and an `end` of 5 give both fields
    // followed by two tabs.
    if (IsLine() && first == 1 && separator == FieldSeparator && count <= end && count > 0) {
        // The stored fields are already joined by this separator.
        out += StoredLine();
        col = count;
    }
    LineFields fields;
    for (; col < end; ++col) {
        if (col > first)
            out.push_back(separator);
        if (col < count)
            out += Cell(col, fields);
    }
}

void GridRow::WidenColumns(const ByteAdvances& advances, std::span<std::int64_t> widest) const
{
    const auto widen = [&widest](std::size_t col, std::int64_t width) {
        // Columns without a place in `widest` are skipped, so a row may have more cells than the
        // span.
        if (col < widest.size())
            widest[col] = std::max(widest[col], width);
    };
    if (!IsLine()) {
        const auto count = static_cast<int>(ReadLayout().Count);
        for (int col = 0; col < count; ++col) {
            std::int64_t width = 0;
            for (const char byte : Cell(col))
                width += advances[static_cast<unsigned char>(byte)];
            widen(static_cast<std::size_t>(col), width);
        }
        return;
    }
    // One pass over the line, which stays in the cache.
    std::size_t col = FirstFileCol;
    std::int64_t width = 0;
    for (const char byte : Line()) {
        if (byte == FieldSeparator) {
            widen(col++, width);
            width = 0;
        }
        else {
            width += advances[static_cast<unsigned char>(byte)];
        }
    }
    // No tab follows the last field, so its width is still pending here.
    widen(col, width);
}

void GridRow::Assign(std::span<const std::string_view> cells, EndWidth minimumWidth)
{
    std::size_t count = cells.size();
    // Trailing empty cells are not stored, so equal contents give equal counts, and a row of only
    // empty cells needs no buffer.
    while (count > 0 && cells[count - 1].empty())
        --count;
    if (count == 0) {
        Release();
        return;
    }
    std::uint64_t bytes = 0;
    for (std::size_t i = 0; i < count; ++i)
        bytes += cells[i].size();
    // std::max works on the enumerators because they are declared from narrow to wide.
    const EndWidth width = std::max(minimumWidth, EndWidthFor(bytes));
    const std::size_t endSize = EndSize(width);
    const std::size_t headerSize =
        width == EndWidth::Bits64 ? 2 * sizeof(std::uint32_t) : sizeof(std::uint32_t);
    auto buffer = std::make_unique_for_overwrite<char[]>(headerSize + endSize * count +
                                                         static_cast<std::size_t>(bytes));
    const auto count32 = static_cast<std::uint32_t>(count);
    if (width == EndWidth::Bits64) {
        Store(buffer.get(), Bits64Header);
        Store(buffer.get() + sizeof(std::uint32_t), count32);
    }
    else {
        Store(buffer.get(), count32 << 1 | (width == EndWidth::Bits32 ? 1U : 0U));
    }
    char* endAt = buffer.get() + headerSize;
    char* out = endAt + endSize * count;
    std::uint64_t end = 0;
    for (std::size_t i = 0; i < count; ++i, endAt += endSize) {
        if (!cells[i].empty()) // an empty view may hold no pointer, which memcpy must not get
            std::memcpy(out, cells[i].data(), cells[i].size());
        out += cells[i].size();
        end += cells[i].size();
        switch (width) {
        case EndWidth::Bits16:
            Store(endAt, static_cast<std::uint16_t>(end));
            break;
        case EndWidth::Bits32:
            Store(endAt, static_cast<std::uint32_t>(end));
            break;
        case EndWidth::Bits64:
            Store(endAt, end);
            break;
        }
    }
    // The old buffer goes only after the copying, as `cells` may view into it. If the allocation
    // throws, the row is still unchanged.
    Release();
    m_bytes = buffer.release();
}

void GridRow::SetCell(int col, std::string_view text)
{
    const CellText cell{col, text};
    SetCells({&cell, 1});
}

void GridRow::SetCells(std::span<const CellText> cells)
{
    const int oldCount = CellCount();
    const auto emptyBeyondEnd = [oldCount](const CellText& cell) {
        return cell.Col >= oldCount && cell.Text.empty();
    };
    // Leaving early also keeps a row that views a line from being rebuilt for nothing.
    if (std::ranges::all_of(cells, emptyBeyondEnd))
        return; // every cell is already empty
    int count = oldCount;
    for (const CellText& cell : cells) {
        // Only texts that are not empty lengthen the row: with 2 stored cells, setting column 4 to
        // "x" gives 5, with columns 2 and 3 empty.
        if (!cell.Text.empty())
            count = std::max(count, cell.Col + 1);
    }
    std::vector<std::string_view> views;
    Cells(views);
    views.resize(static_cast<std::size_t>(count));
    for (const CellText& cell : cells) {
        // An empty text past the end has no place in `views` and needs none.
        if (cell.Col < count)
            views[static_cast<std::size_t>(cell.Col)] = cell.Text;
    }
    // The views (the new text too, perhaps) point into this row's buffer,
    // which stays alive until the rebuilt row has copied them.
    GridRow rebuilt;
    rebuilt.Assign(views);
    // The move assignment below takes the number along with the cells, so without this line an
    // edit would lose it.
    rebuilt.m_number = m_number;
    *this = std::move(rebuilt);
}

void GridRow::Truncate(int count)
{
    // A row that is already short enough stays as it is, so a line remains viewed in place. A
    // negative count is treated as 0 below.
    if (count >= CellCount())
        return;
    std::vector<std::string_view> cells;
    Cells(cells);
    cells.resize(static_cast<std::size_t>(std::max(count, 0)));
    GridRow rebuilt;
    rebuilt.Assign(cells);
    rebuilt.m_number = m_number;
    *this = std::move(rebuilt);
}
