/*
 * Encodes cell text as Windows-1252, giving nullopt if that fails or the bytes include a tab, line
 * end or Ctrl+Z.
 */
#include "EncodeCellText.h"

#include "Win1252.h"

#include <string_view>

namespace {

constexpr std::string_view TableStructureBytes{"\t\r\n\x1a", 4};

} // namespace

std::optional<std::string> EncodeCellText(const QString& text)
{
    std::optional<std::string> bytes = EncodeWin1252(text);
    if (bytes && bytes->find_first_of(TableStructureBytes) != std::string::npos)
        return std::nullopt;
    return bytes;
}
