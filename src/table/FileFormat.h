#pragma once

#include <string_view>

// The bytes that give a table file its structure.
namespace FileFormat {

// Between two fields of a line.
inline constexpr char FieldSeparator = '\t';
inline constexpr char CarriageReturn = '\r';
inline constexpr char LineFeed = '\n';
// Ctrl+Z: ends the text where it stands.
inline constexpr char EndOfText = 26;
// Every saved line ends with it; lines are read with LF or CR LF.
inline constexpr std::string_view LineEnd = "\r\n";
// The bytes no cell may hold, since reading would take them as structure.
inline constexpr std::string_view StructureBytes{"\t\r\n\x1a", 4};

} // namespace FileFormat
