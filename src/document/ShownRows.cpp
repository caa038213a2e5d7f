#include "ShownRows.h"

#include "CellFinder.h"
#include "ExtendedArithmeticScope.h"
#include "GridData.h"
#include "NumericText.h"
#include "TableView.h"
#include "Win1252.h"

#include <QChar>
#include <algorithm>
#include <array>
#include <numeric>
#include <optional>
#include <string_view>
#include <utility>

namespace {

// Each byte as the byte of its case-folded character where the code page
// has one, so that comparing folded bytes compares letters without case.
std::array<unsigned char, 256> CaseFoldedBytes()
{
    std::array<unsigned char, 256> folded{};
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        const QString lower = DecodeWin1252(std::string_view(&c, 1)).toCaseFolded();
        const std::optional<std::string> bytes = EncodeWin1252(lower);
        folded[static_cast<std::size_t>(byte)] = bytes && bytes->size() == 1
                                                     ? static_cast<unsigned char>(bytes->front())
                                                     : static_cast<unsigned char>(byte);
    }
    return folded;
}

// What a cell sorts by.
struct SortKey {
    enum class Kind { Number, Text, Empty };
    Kind kind;
    long double number;
    std::string_view text;
};

SortKey KeyOf(std::string_view cell)
{
    if (cell.empty())
        return {SortKey::Kind::Empty, 0, {}};
    if (const std::optional<long double> value =
            NumericText::ToNumber(NumericText::NumberPart(cell)))
        return {SortKey::Kind::Number, *value, {}};
    return {SortKey::Kind::Text, 0, cell};
}

} // namespace

namespace ShownRows {

std::vector<int> All(const GridData& data)
{
    std::vector<int> rows(static_cast<std::size_t>(data.RowCount() - data.FixedRows()));
    std::iota(rows.begin(), rows.end(), data.FixedRows());
    return rows;
}

std::vector<int> Matching(const GridData& data, const CellFinder& finder)
{
    std::vector<int> rows;
    for (int row = data.FixedRows(); row < data.RowCount(); ++row) {
        if (finder.RowMatches(data, row))
            rows.push_back(row);
    }
    return rows;
}

void Sort(const GridData& data, std::vector<int>& rows, int col, SortDirection direction)
{
    static const std::array<unsigned char, 256> folded = CaseFoldedBytes();
    std::vector<SortKey> keys;
    keys.reserve(rows.size());
    {
        const ExtendedArithmeticScope extended;
        for (const int row : rows)
            keys.push_back(KeyOf(data.Cell(col, row)));
    }
    // Positions into rows and keys, sorted, then turned into rows.
    std::vector<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    const bool descending = direction == SortDirection::Descending;
    const auto compareText = [](std::string_view a, std::string_view b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](char x, char y) {
                                                return folded[static_cast<unsigned char>(x)] <
                                                       folded[static_cast<unsigned char>(y)];
                                            });
    };
    // Strictly before, in ascending order; empty cells are never before.
    const auto ascending = [&](const SortKey& a, const SortKey& b) {
        if (a.kind != b.kind)
            return a.kind < b.kind;
        if (a.kind == SortKey::Kind::Number)
            return a.number < b.number;
        return a.kind == SortKey::Kind::Text && compareText(a.text, b.text);
    };
    std::stable_sort(order.begin(), order.end(), [&](int left, int right) {
        const SortKey& a = keys[static_cast<std::size_t>(left)];
        const SortKey& b = keys[static_cast<std::size_t>(right)];
        const bool aEmpty = a.kind == SortKey::Kind::Empty;
        const bool bEmpty = b.kind == SortKey::Kind::Empty;
        if (!descending || aEmpty || bEmpty)
            return aEmpty || bEmpty ? !aEmpty && bEmpty : ascending(a, b);
        return ascending(b, a);
    });
    std::vector<int> sorted;
    sorted.reserve(rows.size());
    for (const int position : order)
        sorted.push_back(rows[static_cast<std::size_t>(position)]);
    rows = std::move(sorted);
}

} // namespace ShownRows
