#pragma once

#include <string>
#include <string_view>

// The order in which texts of Windows-1252 bytes sort for a reader of the
// game's languages: letters without case and without their accents (Ä with
// A, é with e; ß as ss, æ as ae, œ as oe), runs of digits by their value
// (2 before 10), other characters before digits and digits before letters.
namespace TextCollation {

// Appends the text's sort key to key: texts sort as their keys compare byte
// by byte, as unsigned bytes, and texts with equal keys sort as equals. No
// key byte is zero.
void AppendKey(std::string_view text, std::string& key);

} // namespace TextCollation
