/*
 * Swaps a lone comma in a copy, leaving the caller's text unchanged.
 */
#include "DecimalComma.h"

#include <algorithm>

std::string WithDecimalPoint(std::string_view typed)
{
    std::string text(typed);
    if (text.find('.') == std::string::npos && std::ranges::count(text, ',') == 1)
        text[text.find(',')] = '.';
    return text;
}
