/*
 * Encodes text as Windows-1252 and gives back nothing at all when one byte is in the refused set,
 * which is all that differs between the two callers.
 */
#include "EncodeCellText.h"

#include "FileFormat.h"
#include "Win1252.h"

namespace {

std::optional<std::string> EncodeWithout(const QString& text, std::string_view refused)
{
    std::optional<std::string> bytes = EncodeWin1252(text);
    if (bytes && bytes->find_first_of(refused) != std::string::npos)
        return std::nullopt;
    return bytes;
}

} // namespace

std::optional<std::string> EncodeCellText(const QString& text)
{
    return EncodeWithout(text, FileFormat::StructureBytes);
}

std::optional<std::string> EncodeBlockText(const QString& text)
{
    // The length is given because EndOfText is a single character.
    return EncodeWithout(text, std::string_view(&FileFormat::EndOfText, 1));
}
