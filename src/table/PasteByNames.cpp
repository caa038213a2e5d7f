/*
 * Works out what pasting a block of named rows would change and returns it as a Result; the table
 * itself is only read. Paste indexes the shown rows by name, and LayoutOf uses that index to find
 * where the block's data starts and which table column each block column goes to. HiddenNames then
 * tells names the view leaves out from names the table lacks, and one pass over the data rows
 * fills the Result. The lookups are keyed by views into the table's and the block's texts, so both
 * must stay unchanged until Paste returns.
 */
#include "PasteByNames.h"

#include "BlockEdits.h"
#include "ExtendedArithmeticScope.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace PasteByNames {

namespace {

// Names are the table's own; a spreadsheet may add blanks around them.
std::string_view Trimmed(std::string_view text)
{
    // Without the cast, bytes from 128 up would be negative where char is signed and would be cut
    // off as blanks.
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

constexpr int NameCol = 1;
using BlockRows = std::vector<std::vector<std::string_view>>;

// Block rows may differ in length; a cell past the end of a short row reads as empty.
std::string_view CellOf(const std::vector<std::string_view>& row, std::size_t col)
{
    return col < row.size() ? row[col] : std::string_view();
}

// The table's rows by name: the shown data rows with each name, in the
// view's order.
std::unordered_map<std::string_view, std::vector<int>> RowsByName(const ShownTable& cells)
{
    std::unordered_map<std::string_view, std::vector<int>> rows;
    for (int row = cells.FixedRows(); row < cells.RowCount(); ++row)
        rows[Trimmed(cells.Cell(NameCol, row))].push_back(cells.TableRow(row));
    return rows;
}

// The columns by their names in the field-name row, the last header row.
std::unordered_map<std::string_view, int> ColsByName(const ShownTable& cells)
{
    std::unordered_map<std::string_view, int> cols;
    const int fieldRow = cells.FixedRows() - 1;
    // With fewer than two header rows there is no field-name row: row 0 is not taken for one, and
    // the map stays empty.
    if (fieldRow < 1)
        return cols;
    for (int col = NameCol; col < cells.ColCount(); ++col) {
        const std::string_view name = Trimmed(cells.Cell(col, fieldRow));
        // try_emplace keeps the first column when a field name occurs twice.
        if (!name.empty())
            cols.try_emplace(name, col);
    }
    return cols;
}

struct BlockLayout {
    std::size_t firstDataRow = 0;
    // The table column of each block column; -1 for none.
    std::vector<int> targets;
    std::vector<std::string> unknownCols;
};

BlockLayout LayoutOf(const ShownTable& cells, const TGridRect& selection, const BlockRows& rows,
                     const std::unordered_map<std::string_view, std::vector<int>>& rowsByName)
{
    const std::unordered_map<std::string_view, int> colsByName = ColsByName(cells);
    std::unordered_set<std::string_view> headerNames;
    for (int row = 1; row < cells.FixedRows(); ++row)
        headerNames.insert(Trimmed(cells.Cell(NameCol, row)));
    // The first cell is left out because it holds the row's name; the min keeps the start within
    // an empty row. Names of frozen columns do not count, so a row holding nothing but those is
    // not taken for a field-name row.
    const auto holdsFieldName = [&](const std::vector<std::string_view>& row) {
        return std::any_of(row.begin() + std::min<std::size_t>(1, row.size()), row.end(),
                           [&](std::string_view cell) {
                               const auto found = colsByName.find(Trimmed(cell));
                               return found != colsByName.end() &&
                                      found->second >= cells.FixedCols();
                           });
    };
    BlockLayout layout;
    const std::vector<std::string_view>* fieldRow = nullptr;
    for (; layout.firstDataRow < rows.size(); ++layout.firstDataRow) {
        const std::vector<std::string_view>& row = rows[layout.firstDataRow];
        const std::string_view name = Trimmed(CellOf(row, 0));
        // This test comes before the header tests, so a row named like a shown table row is data
        // even when one of its values equals a field name.
        if (rowsByName.contains(name))
            break;
        const bool fieldNames = holdsFieldName(row);
        if (!fieldNames && !headerNames.contains(name))
            break;
        if (fieldNames)
            fieldRow = &row;
    }
    std::size_t width = 0;
    for (const auto& row : rows)
        width = std::max(width, row.size());
    // The widest row sets the size, so that columns the field-name row is too short to name still
    // have an entry, which stays -1.
    layout.targets.assign(width, -1);
    for (std::size_t col = 1; col < width; ++col) {
        if (fieldRow == nullptr) {
            // With the selection's left at 3 and 2 frozen columns, block column 1 goes to table
            // column 3 and block column 2 to 4. A target may lie past the last column; Paste
            // checks for that.
            layout.targets[col] =
                std::max(selection.Left, cells.FixedCols()) + static_cast<int>(col) - 1;
            continue;
        }
        const std::string_view name = Trimmed(CellOf(*fieldRow, col));
        if (name.empty())
            continue;
        const auto found = colsByName.find(name);
        if (found == colsByName.end()) {
            layout.unknownCols.emplace_back(name);
            continue;
        }
        // Each cell gets one value: the first column of a name, never the names.
        if (found->second != NameCol &&
            std::ranges::find(layout.targets, found->second) == layout.targets.end())
            layout.targets[col] = found->second;
    }
    return layout;
}

// The names not shown among the table's data rows that it holds all the same.
std::unordered_set<std::string_view> HiddenNames(const ShownTable& cells,
                                                 const std::vector<std::string_view>& missing)
{
    std::unordered_set<std::string_view> wanted(missing.begin(), missing.end());
    std::unordered_set<std::string_view> hidden;
    const GridData& data = cells.Data();
    // In file order every row is shown, so a missing name cannot be hidden and the scan is spared.
    if (cells.IsFileOrder() || wanted.empty())
        return hidden;
    for (int row = data.FixedRows(); row < data.RowCount(); ++row) {
        const std::string_view name = Trimmed(data.Cell(NameCol, row));
        if (wanted.contains(name))
            hidden.insert(name);
    }
    return hidden;
}

} // namespace

Result Paste(const ShownTable& cells, const TGridRect& selection, const BlockRows& rows,
             bool addUnknownRows)
{
    Result result;
    // Lives until Paste returns, so the PastedText calls made through write run within it.
    const ExtendedArithmeticScope extended;
    const auto rowsByName = RowsByName(cells);
    const BlockLayout layout = LayoutOf(cells, selection, rows, rowsByName);
    result.unknownCols = layout.unknownCols;

    std::vector<std::string_view> missing;
    for (std::size_t i = layout.firstDataRow; i < rows.size(); ++i) {
        const std::string_view name = Trimmed(CellOf(rows[i], 0));
        if (!name.empty() && !rowsByName.contains(name))
            missing.push_back(name);
    }
    const std::unordered_set<std::string_view> hidden = HiddenNames(cells, missing);

    const auto write = [&](int col, int tableRow, std::string_view oldText,
                           std::string_view value) {
        result.changes.Add(col, tableRow, oldText, BlockEdits::PastedText(oldText, value));
        // The first cell has to set the area outright, since the -1 of an empty area would win
        // every min.
        if (result.area.Left < 0) {
            result.area = {col, tableRow, col, tableRow};
            return;
        }
        result.area = {std::min(result.area.Left, col), std::min(result.area.Top, tableRow),
                       std::max(result.area.Right, col), std::max(result.area.Bottom, tableRow)};
    };
    const GridData& data = cells.Data();
    // The k-th row of a name in the block goes onto the k-th row of that name.
    std::unordered_map<std::string_view, std::size_t> met;
    std::unordered_set<std::string_view> reported;
    for (std::size_t i = layout.firstDataRow; i < rows.size(); ++i) {
        const std::vector<std::string_view>& row = rows[i];
        const std::string_view name = Trimmed(CellOf(row, 0));
        if (name.empty())
            continue;
        const auto named = rowsByName.find(name);
        // Counts the name whether or not a row is found. If the table shows a name twice and the
        // block has it three times, occurrences 0 and 1 take those rows and occurrence 2 falls
        // through to the unknown names.
        const std::size_t occurrence = met[name]++;
        int tableRow = -1;
        bool added = false;
        // A name more often in the block than in the table is a new row the
        // times more.
        if (named != rowsByName.end() && occurrence < named->second.size()) {
            tableRow = named->second[occurrence];
        }
        else if (named == rowsByName.end() && hidden.contains(name)) {
            // The set keeps a name that comes up several times in the block to one entry in the
            // lists.
            if (reported.insert(name).second)
                result.hiddenRows.emplace_back(name);
        }
        else {
            if (reported.insert(name).second)
                result.unknownRows.emplace_back(name);
            if (addUnknownRows) {
                // New rows are numbered on from the table's end: with 10 rows, the first added is
                // row 10 and the next row 11.
                tableRow = data.RowCount() + result.addedRows++;
                added = true;
                write(NameCol, tableRow, {}, CellOf(row, 0));
            }
        }
        for (std::size_t col = 1; col < row.size(); ++col) {
            const int target = col < layout.targets.size() ? layout.targets[col] : -1;
            if (target < 0 || (target < cells.FixedCols() && !added))
                continue;
            // Counted before the row and column are checked, so values for a hidden or left-out
            // row, or past the last column, show up as total exceeding written. Values without a
            // target column are in neither.
            ++result.total;
            if (tableRow < 0 || target >= cells.ColCount())
                continue;
            ++result.written;
            // An added row is not in the data yet, so its old text is empty instead of being read
            // from there.
            write(target, tableRow, added ? std::string_view() : data.Cell(target, tableRow),
                  row[col]);
        }
        if (tableRow >= 0 && !added)
            ++result.pastedRows;
    }
    return result;
}

} // namespace PasteByNames
