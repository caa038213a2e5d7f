#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The decimal texts of the numbers 1 to a limit, side by side in one
// buffer: a numbered column's cells as views, without a string each.
class NumberTexts {
public:
    // Makes every number up to `last` available; earlier views stay valid
    // only if nothing had to be added.
    void Reserve(std::uint32_t last);
    // The text of number (1 to the reserved last).
    std::string_view Text(std::uint32_t number) const;
    void Clear();

private:
    std::string m_texts;
    std::uint32_t m_last = 0;
};
