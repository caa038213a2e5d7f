#include "CutField.h"

std::string_view CutField(std::string_view& line, char separator)
{
    // Table fields are short: a plain scan beats a call to a library search.
    std::size_t length = 0;
    while (length < line.size() && line[length] != separator)
        ++length;
    const std::string_view field = line.substr(0, length);
    line.remove_prefix(length < line.size() ? length + 1 : length);
    return field;
}
