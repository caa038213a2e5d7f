#include "ChangeMarks.h"

#include <algorithm>

void ChangeMarks::Touch(int col, int row, std::string_view savedText)
{
    const auto [entry, added] = m_saved.try_emplace(Key(col, row));
    if (!added)
        return;
    entry->second = {static_cast<std::uint32_t>(m_texts.size()),
                     static_cast<std::uint32_t>(savedText.size())};
    m_texts += savedText;
}

bool ChangeMarks::IsChanged(int col, int row, std::string_view text) const
{
    if (m_saved.empty())
        return false;
    const auto entry = m_saved.find(Key(col, row));
    return entry != m_saved.end() &&
           std::string_view(m_texts).substr(entry->second.offset, entry->second.length) != text;
}

void ChangeMarks::Reserve(std::size_t cells)
{
    m_saved.reserve(std::max(m_saved.size(), cells));
}

void ChangeMarks::Clear()
{
    std::unordered_map<std::uint64_t, Saved>().swap(m_saved);
    std::string().swap(m_texts);
    std::vector<int>().swap(m_addedRows);
    m_removedRows = 0;
    ++m_savedVersion;
}

void ChangeMarks::ShiftRows(int row, int by)
{
    const bool anyCellMoves = std::ranges::any_of(
        m_saved, [row](const auto& entry) { return RowOf(entry.first) >= row; });
    if (anyCellMoves) {
        std::unordered_map<std::uint64_t, Saved> shifted;
        shifted.reserve(m_saved.size());
        for (const auto& [key, saved] : m_saved) {
            const int keyRow = RowOf(key);
            shifted.emplace(keyRow >= row ? Key(ColOf(key), keyRow + by) : key, saved);
        }
        m_saved.swap(shifted);
    }
    for (int& added : m_addedRows) {
        if (added >= row)
            added += by;
    }
}

void ChangeMarks::InsertRows(int row, int count)
{
    if (count <= 0)
        return;
    ShiftRows(row, count);
    const auto at = std::ranges::lower_bound(m_addedRows, row);
    std::vector<int> inserted(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        inserted[static_cast<std::size_t>(i)] = row + i;
    m_addedRows.insert(at, inserted.begin(), inserted.end());
}

ChangeMarks::RemovedRows ChangeMarks::RemoveRows(int row, int count)
{
    RemovedRows removed;
    if (count <= 0)
        return removed;
    removed.count = count;
    removed.savedVersion = m_savedVersion;
    const auto inRows = [row, count](const auto& entry) {
        const int keyRow = RowOf(entry.first);
        return keyRow >= row && keyRow < row + count;
    };
    const auto cells = static_cast<std::size_t>(std::ranges::count_if(m_saved, inRows));
    removed.cells.reserve(cells);
    for (auto entry = m_saved.begin(); entry != m_saved.end();) {
        if (!inRows(*entry)) {
            ++entry;
            continue;
        }
        const std::string_view text = SavedText(entry->second);
        removed.cells.push_back({ColOf(entry->first), RowOf(entry->first) - row,
                                 static_cast<std::uint32_t>(removed.savedTexts.size()),
                                 static_cast<std::uint32_t>(text.size())});
        removed.savedTexts += text;
        entry = m_saved.erase(entry);
    }
    const auto first = std::ranges::lower_bound(m_addedRows, row);
    const auto last = std::ranges::lower_bound(m_addedRows, row + count);
    for (auto added = first; added != last; ++added)
        removed.addedRows.push_back(*added - row);
    m_addedRows.erase(first, last);
    m_removedRows += count - static_cast<int>(removed.addedRows.size());
    ShiftRows(row + count, -count);
    return removed;
}

void ChangeMarks::RestoreRows(int row, RemovedRows removed)
{
    if (removed.count <= 0)
        return;
    if (removed.savedVersion != m_savedVersion) {
        InsertRows(row, removed.count);
        return;
    }
    ShiftRows(row, removed.count);
    for (const RemovedRows::Cell& cell : removed.cells)
        Touch(cell.col, row + cell.row,
              std::string_view(removed.savedTexts).substr(cell.offset, cell.length));
    for (int added : removed.addedRows)
        m_addedRows.push_back(row + added);
    std::ranges::sort(m_addedRows);
    m_removedRows -= removed.count - static_cast<int>(removed.addedRows.size());
}

void ChangeMarks::ClearRows()
{
    std::vector<int>().swap(m_addedRows);
    m_removedRows = 0;
}

bool ChangeMarks::IsAddedRow(int row) const
{
    return std::ranges::binary_search(m_addedRows, row);
}

std::size_t ChangeMarks::ByteSize() const
{
    // A node holds the next pointer and the key with its value.
    constexpr std::size_t NodeSize = sizeof(void*) + sizeof(std::uint64_t) + sizeof(Saved);
    return m_saved.size() * NodeSize + m_saved.bucket_count() * sizeof(void*) + m_texts.capacity() +
           m_addedRows.capacity() * sizeof(int);
}
