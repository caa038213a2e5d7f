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
}

std::size_t ChangeMarks::ByteSize() const
{
    // A node holds the next pointer and the key with its value.
    constexpr std::size_t NodeSize = sizeof(void*) + sizeof(std::uint64_t) + sizeof(Saved);
    return m_saved.size() * NodeSize + m_saved.bucket_count() * sizeof(void*) + m_texts.capacity();
}
