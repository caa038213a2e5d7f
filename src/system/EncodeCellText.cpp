#include "EncodeCellText.h"

#include "FileFormat.h"
#include "Win1252.h"

std::optional<std::string> EncodeCellText(const QString& text)
{
    std::optional<std::string> bytes = EncodeWin1252(text);
    if (bytes && bytes->find_first_of(FileFormat::StructureBytes) != std::string::npos)
        return std::nullopt;
    return bytes;
}
