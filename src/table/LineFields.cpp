#include "LineFields.h"

#include "FileFormat.h"

using FileFormat::FieldSeparator;

void LineFields::Restart(std::string_view line)
{
    m_line = line;
    m_index = 0;
    m_begin = 0;
}

std::string_view LineFields::Field(std::size_t index)
{
    if (index < m_index && index < m_index - index) {
        m_index = 0;
        m_begin = 0;
    }
    while (m_index < index) {
        const std::size_t tab = m_line.find(FieldSeparator, m_begin);
        if (tab == std::string_view::npos)
            return {}; // past the last field, which stays the one found last
        m_begin = tab + 1;
        ++m_index;
        ++m_walked;
    }
    while (m_index > index) {
        // The field before ends at the tab before m_begin; it starts after
        // the tab before that, if any.
        const std::size_t tab =
            m_begin >= 2 ? m_line.rfind(FieldSeparator, m_begin - 2) : std::string_view::npos;
        m_begin = tab == std::string_view::npos ? 0 : tab + 1;
        --m_index;
        ++m_walked;
    }
    const std::size_t end = m_line.find(FieldSeparator, m_begin);
    return m_line.substr(m_begin, end == std::string_view::npos ? end : end - m_begin);
}
