/*
 * Makes lists of table row numbers for a view and narrows or orders them; the table is only read,
 * never rearranged. All and Matching start a list in file order, while KeepHolding and Sort work
 * in place on a list they are given. Sort turns each cell into a key once, sorts the keys and
 * writes their row numbers back over the list.
 */
#include "ShownRows.h"

#include "CellFinder.h"
#include "ExtendedArithmeticScope.h"
#include "GridData.h"
#include "NumericText.h"
#include "TextCollation.h"
#include "ValueCondition.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace {

// What a row sorts by: its cell's number, or its text's collation key in one
// buffer shared by all rows, so that texts compare with memcmp, and the key's
// first bytes as one number, which settles most comparisons alone.
struct SortKey {
    // The order of the enumerators counts: ascending order compares kinds by it, numbers before
    // texts before empty cells.
    enum class Kind { Number, Text, Empty };
    long double number;
    std::uint64_t prefix;
    // An offset rather than a pointer, since the shared buffer may move as later keys are
    // appended.
    std::size_t offset;
    std::size_t length;
    int row;
    Kind kind;
};

SortKey KeyOf(std::string_view cell, int row, std::string& texts)
{
    if (cell.empty())
        return {0, 0, 0, 0, row, SortKey::Kind::Empty};
    // Only the number part has to convert, which lets a percent sort among the numbers.
    if (const std::optional<long double> value =
            NumericText::ToNumber(NumericText::NumberPart(cell)))
        return {*value, 0, 0, 0, row, SortKey::Kind::Number};
    const std::size_t offset = texts.size();
    TextCollation::AppendKey(cell, texts);
    const std::size_t length = texts.size() - offset;
    std::uint64_t prefix = 0;
    // The first byte goes into the highest place, so comparing the numbers compares the bytes in
    // order: 0x41 0x42 gives 0x4142000000000000. Shorter keys are filled with zeros, and equal
    // prefixes are settled by the whole key.
    for (std::size_t i = 0; i < std::min(length, sizeof prefix); ++i) {
        const auto byte = static_cast<unsigned char>(texts[offset + i]);
        prefix |= std::uint64_t{byte} << (8 * (sizeof prefix - 1 - i));
    }
    return {0, prefix, offset, length, row, SortKey::Kind::Text};
}

} // namespace

namespace ShownRows {

std::vector<int> All(const GridData& data)
{
    // Relies on the table having at least as many rows as header rows; a negative difference would
    // turn into a huge size.
    std::vector<int> rows(static_cast<std::size_t>(data.RowCount() - data.FixedRows()));
    std::iota(rows.begin(), rows.end(), data.FixedRows());
    return rows;
}

std::vector<int> Matching(const GridData& data, const CellFinder& finder)
{
    std::vector<int> rows;
    for (int row = data.FixedRows(); row < data.RowCount(); ++row) {
        if (finder.RowMatches(data.Row(row), data.ColCount()))
            rows.push_back(row);
    }
    return rows;
}

void KeepHolding(const GridData& data, std::vector<int>& rows,
                 const std::vector<ValueCondition>& conditions)
{
    // With no conditions every row holds, and the list stays as it is.
    std::erase_if(rows, [&](int row) {
        return !std::all_of(conditions.begin(), conditions.end(),
                            [&](const ValueCondition& condition) {
                                return condition.Holds(data.Cell(condition.Col(), row));
                            });
    });
}

void Sort(const GridData& data, std::vector<int>& rows, int col, SortDirection direction)
{
    std::vector<SortKey> keys;
    keys.reserve(rows.size());
    std::string texts;
    {
        // The scope spans the conversion of cells to numbers and ends before the sort, which only
        // compares finished values.
        const ExtendedArithmeticScope extended;
        for (const int row : rows)
            keys.push_back(KeyOf(data.Cell(col, row), row, texts));
    }
    const auto text = [&texts](const SortKey& key) {
        return std::string_view(texts.data() + key.offset, key.length);
    };
    // Strictly before, in ascending order; empty cells are never before.
    const auto ascending = [&](const SortKey& a, const SortKey& b) {
        if (a.kind != b.kind)
            return a.kind < b.kind;
        if (a.kind == SortKey::Kind::Number)
            return a.number < b.number;
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        return a.kind == SortKey::Kind::Text && text(a) < text(b);
    };
    const bool descending = direction == SortDirection::Descending;
    std::stable_sort(keys.begin(), keys.end(), [&](const SortKey& a, const SortKey& b) {
        const bool aEmpty = a.kind == SortKey::Kind::Empty;
        const bool bEmpty = b.kind == SortKey::Kind::Empty;
        // Empty cells are settled before the direction is looked at, so they stay last either way,
        // and two of them count as equal.
        if (aEmpty || bEmpty)
            return !aEmpty && bEmpty;
        // Descending swaps the arguments instead of negating the result: equal keys must compare
        // false both ways, or the order would not be strict and the sort not stable.
        return descending ? ascending(b, a) : ascending(a, b);
    });
    for (std::size_t i = 0; i < keys.size(); ++i)
        rows[i] = keys[i].row;
}

} // namespace ShownRows
