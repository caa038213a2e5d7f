#pragma once

#include <QString>
#include <optional>
#include <string>

// The bytes a cell stores for text typed by the user: its Windows-1252
// encoding. nullopt when the text cannot be stored without breaking the table
// file: a character with no Windows-1252 byte, or a tab, CR, LF or Ctrl+Z
// (byte 26), which the file format reads as a field end, a line end or the
// end of the file.
std::optional<std::string> EncodeCellText(const QString& text);

// The bytes of text that fills a block of cells (pasted): as EncodeCellText,
// except that tabs and line ends are kept, as they split the text into cells
// and rows.
std::optional<std::string> EncodeBlockText(const QString& text);

// What the user is told when text is refused by either rule.
inline QString UnstorableTextMessage()
{
    return QStringLiteral("Text contains characters that cannot be stored in the table!");
}
