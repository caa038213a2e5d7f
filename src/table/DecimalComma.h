#pragma once

#include <string>
#include <string_view>

// A number typed with a decimal comma ("1,5"), as most of the game's players
// write it, turned into the point the number rule reads: the comma becomes a
// point only when the text holds no point and exactly one comma, so "1,000.5"
// and "1,2,3" stay as typed. Cell texts never pass through here.
std::string WithDecimalPoint(std::string_view typed);
