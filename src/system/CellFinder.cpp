#include "CellFinder.h"

#include "ShownTable.h"
#include "Win1252.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace {

// What a character of a cell or of the search text is compared as.
char16_t ComparedChar(QChar ch, bool matchCase)
{
    return matchCase ? ch.unicode() : ch.toCaseFolded().unicode();
}

// The character each byte is compared as, and for each byte the first byte
// compared as the same character: two bytes match exactly when their first
// bytes are equal.
struct ByteFolding {
    std::array<char16_t, 256> chars{};
    std::array<unsigned char, 256> firstBytes{};
};

ByteFolding MakeFolding(bool matchCase)
{
    std::string bytes(256, '\0');
    for (int byte = 0; byte < 256; ++byte)
        bytes[static_cast<std::size_t>(byte)] = static_cast<char>(byte);
    const QString decoded = DecodeWin1252(bytes);
    ByteFolding folding;
    for (int byte = 0; byte < 256; ++byte) {
        const auto at = static_cast<std::size_t>(byte);
        folding.chars[at] = ComparedChar(decoded.at(byte), matchCase);
        const auto first =
            std::find(folding.chars.begin(), folding.chars.begin() + byte, folding.chars[at]);
        folding.firstBytes[at] = static_cast<unsigned char>(first - folding.chars.begin());
    }
    return folding;
}

// Built once for each way of comparing.
const ByteFolding& Folding(bool matchCase)
{
    static const ByteFolding exact = MakeFolding(true);
    static const ByteFolding folded = MakeFolding(false);
    return matchCase ? exact : folded;
}

// Most bytes of a table are not where a match can start: memchr passes over
// them many bytes at a time. Each byte of the set is looked for on its own,
// and where it was found is kept, so no byte of the text is read twice for it.
class NextOfBytes {
public:
    static constexpr std::size_t MaxBytes = 4;

    NextOfBytes(std::span<const unsigned char> set, const unsigned char* end)
        : m_set(set), m_end(end)
    {
    }

    // The first byte of the set at or after `at`; the end when there is none.
    const unsigned char* From(const unsigned char* at)
    {
        const unsigned char* next = m_end;
        for (std::size_t i = 0; i < m_set.size(); ++i) {
            if (m_found[i] == nullptr || m_found[i] < at) {
                const void* found = std::memchr(at, m_set[i], static_cast<std::size_t>(m_end - at));
                m_found[i] = found != nullptr ? static_cast<const unsigned char*>(found) : m_end;
            }
            next = std::min(next, m_found[i]);
        }
        return next;
    }

private:
    std::span<const unsigned char> m_set;
    const unsigned char* m_end;
    std::array<const unsigned char*, MaxBytes> m_found{};
};

} // namespace

CellFinder::CellFinder(const QString& text, FindOptions options)
    : m_wholeCell(options.WholeCell), m_searchable(!text.isEmpty())
{
    const ByteFolding& folding = Folding(options.MatchCase);
    m_fold = folding.firstBytes;
    for (const QChar ch : text) {
        const auto byte = std::find(folding.chars.begin(), folding.chars.end(),
                                    ComparedChar(ch, options.MatchCase));
        if (byte == folding.chars.end()) {
            // No cell byte reads as this character, so nothing can match.
            m_searchable = false;
            return;
        }
        m_needle.push_back(static_cast<unsigned char>(byte - folding.chars.begin()));
    }
    for (int byte = 0; byte < 256 && !m_needle.empty(); ++byte) {
        if (m_fold[byte] == m_needle.front())
            m_firstBytes.push_back(static_cast<unsigned char>(byte));
    }
    if (m_firstBytes.size() > NextOfBytes::MaxBytes)
        m_firstBytes.clear();
    // m_fallback[i]: the length of the longest proper prefix of the first
    // i + 1 needle bytes that is also their suffix.
    m_fallback.assign(m_needle.size(), 0);
    for (std::size_t i = 1, prefix = 0; i < m_needle.size(); ++i) {
        while (prefix > 0 && m_needle[i] != m_needle[prefix])
            prefix = m_fallback[prefix - 1];
        if (m_needle[i] == m_needle[prefix])
            ++prefix;
        m_fallback[i] = prefix;
    }
}

bool CellFinder::MatchesAt(const unsigned char* bytes) const
{
    for (std::size_t i = 0; i < m_needle.size(); ++i) {
        if (m_fold[bytes[i]] != m_needle[i])
            return false;
    }
    return true;
}

bool CellFinder::Matches(std::string_view cell) const
{
    if (!m_searchable || cell.size() < m_needle.size())
        return false;
    if (m_wholeCell)
        return cell.size() == m_needle.size() &&
               MatchesAt(reinterpret_cast<const unsigned char*>(cell.data()));
    return Contains(cell);
}

bool CellFinder::Contains(std::string_view text) const
{
    return m_searchable && FindFrom(text, 0) != std::string_view::npos;
}

std::size_t CellFinder::FindFrom(std::string_view text, std::size_t from) const
{
    // Knuth-Morris-Pratt over the folded bytes: each byte of the text is
    // looked at a bounded number of times, however long and repetitive the
    // search text, so a long text in a long cell costs no more than reading it.
    const std::size_t length = m_needle.size();
    if (text.size() < from + length)
        return std::string_view::npos;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = bytes + text.size();
    const unsigned char first = m_needle.front();
    NextOfBytes starts(m_firstBytes, end);
    std::size_t matched = 0;
    for (const auto* byte = bytes + from; byte != end; ++byte) {
        if (matched == 0) {
            if (m_firstBytes.empty()) {
                while (byte != end && m_fold[*byte] != first)
                    ++byte;
            }
            else {
                byte = starts.From(byte);
            }
            if (byte == end)
                break;
            matched = 1;
        }
        else {
            const unsigned char folded = m_fold[*byte];
            while (matched > 0 && folded != m_needle[matched])
                matched = m_fallback[matched - 1];
            if (folded != m_needle[matched])
                continue;
            ++matched;
        }
        if (matched == length)
            return static_cast<std::size_t>(byte - bytes) + 1 - length;
    }
    return std::string_view::npos;
}

bool CellFinder::Replace(std::string_view cell, std::string_view replacement,
                         std::string& replaced) const
{
    if (!Matches(cell))
        return false;
    if (m_wholeCell) {
        replaced.assign(replacement);
        return true;
    }
    replaced.clear();
    std::size_t done = 0;
    for (std::size_t match = FindFrom(cell, 0); match != std::string_view::npos;
         match = FindFrom(cell, done)) {
        replaced.append(cell.substr(done, match - done));
        replaced.append(replacement);
        done = match + m_needle.size();
    }
    replaced.append(cell.substr(done));
    return true;
}

bool CellFinder::RowMatches(const GridRow& row, int end) const
{
    // One look at the whole row passes over most rows that hold no match
    // without taking their cells apart.
    return Contains(row.Text()) && row.FindCell(FirstFileCol, end, [this](std::string_view cell) {
        return Matches(cell);
    }) >= 0;
}

int CellFinder::FindInRow(const ShownTable& data, int row, int first, int last,
                          FindDirection direction) const
{
    // A cell that matches is a part of its row's text, so one look at the
    // whole row passes over most rows without taking their cells apart.
    if (!Contains(data.Row(row).Text()))
        return -1;
    std::vector<std::string_view> cells;
    data.RowCells(row, cells);
    // Cells past the stored ones are empty and match nothing.
    last = std::min(last, static_cast<int>(cells.size()) - 1);
    if (direction == FindDirection::Forward) {
        for (int col = first; col <= last; ++col) {
            if (Matches(cells[static_cast<std::size_t>(col)]))
                return col;
        }
    }
    else {
        for (int col = last; col >= first; --col) {
            if (Matches(cells[static_cast<std::size_t>(col)]))
                return col;
        }
    }
    return -1;
}

std::optional<FoundCell> CellFinder::Find(const ShownTable& data, TGridCoord from,
                                          FindDirection direction) const
{
    if (!m_searchable || data.RowCount() <= FirstFileRow || data.ColCount() <= FirstFileCol)
        return std::nullopt;
    const int lastCol = data.ColCount() - 1;
    const int lastRow = data.RowCount() - 1;
    from = {std::clamp(from.X, FirstFileCol, lastCol), std::clamp(from.Y, FirstFileRow, lastRow)};
    const bool forward = direction == FindDirection::Forward;
    const int step = forward ? 1 : -1;

    // The rest of the start row, the rows up to the end, then around from
    // the other end back to the start row and the start cell itself.
    const int rest = forward ? FindInRow(data, from.Y, from.X + 1, lastCol, direction)
                             : FindInRow(data, from.Y, FirstFileCol, from.X - 1, direction);
    if (rest >= 0)
        return FoundCell{{rest, from.Y}, false};
    const int rowCount = lastRow - FirstFileRow + 1;
    for (int i = 1; i < rowCount; ++i) {
        const int row = from.Y + step * i;
        const bool wrapped = row < FirstFileRow || row > lastRow;
        const int wrappedRow = FirstFileRow + (row - FirstFileRow + rowCount) % rowCount;
        const int col = FindInRow(data, wrappedRow, FirstFileCol, lastCol, direction);
        if (col >= 0)
            return FoundCell{{col, wrappedRow}, wrapped};
    }
    const int start = forward ? FindInRow(data, from.Y, FirstFileCol, from.X, direction)
                              : FindInRow(data, from.Y, from.X, lastCol, direction);
    if (start >= 0)
        return FoundCell{{start, from.Y}, true};
    return std::nullopt;
}
