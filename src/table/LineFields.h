#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The fields of one line of tab-separated fields, found from the field found
// last, on or back, or from the first field where that is nearer: reading a
// line's fields one after the other, either way, walks the line once.
class LineFields {
public:
    LineFields() = default;
    // The line, which must outlive the finds, is viewed, not copied.
    explicit LineFields(std::string_view line) : m_line(line) {}

    // Whether these are the fields of exactly this line (the same bytes in
    // place, not an equal text elsewhere).
    bool Of(std::string_view line) const
    {
        return line.data() == m_line.data() && line.size() == m_line.size();
    }
    // Goes on with another line from its first field.
    void Restart(std::string_view line);

    // Field `index`, 0 the first; empty past the last one.
    std::string_view Field(std::size_t index);
    // How many fields the finds so far have stepped over, on every line
    // these fields were of: what a read of cells costs.
    std::uint64_t Walked() const { return m_walked; }

private:
    std::string_view m_line;
    // The field found last and its first byte.
    std::size_t m_index = 0;
    std::size_t m_begin = 0;
    std::uint64_t m_walked = 0;
};
