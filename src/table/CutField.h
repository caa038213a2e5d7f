#pragma once

#include <string_view>

// Returns the first field of line: the text before the first separator, or the
// whole line when it holds none. Removes that field and its separator from the
// front of line, so calling it while line is not empty yields every field:
// leading and inner empty fields count, a final separator yields no extra
// empty field, and an empty line yields no field at all.
std::string_view CutField(std::string_view& line, char separator);
