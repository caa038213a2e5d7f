#include "ColumnWidths.h"

#include "GridData.h"

#include <algorithm>
#include <array>

namespace {

// The widths of the decimal texts of numbers asked for in increasing order,
// counted up a digit at a time: measuring the numbers needs none of their
// texts, which would otherwise all be made for the fit.
class NumberWidths {
public:
    explicit NumberWidths(const ByteAdvances& advances) : m_advances(advances) {}

    std::int64_t Of(std::uint32_t number)
    {
        if (number < m_number) {
            m_digits.fill(0);
            m_count = 0;
            m_number = 0;
            m_width = 0;
        }
        while (m_number < number)
            CountUp();
        return m_width;
    }

private:
    std::int64_t Advance(char digit) const { return m_advances[static_cast<unsigned char>(digit)]; }

    void CountUp()
    {
        std::size_t digit = 0;
        for (; digit < m_count && m_digits[digit] == '9'; ++digit) {
            m_digits[digit] = '0';
            m_width += Advance('0') - Advance('9');
        }
        if (digit == m_count) {
            m_digits[m_count++] = '1';
            m_width += Advance('1');
        }
        else {
            m_width += Advance(static_cast<char>(m_digits[digit] + 1)) - Advance(m_digits[digit]);
            ++m_digits[digit];
        }
        ++m_number;
    }

    const ByteAdvances& m_advances;
    std::array<char, 10> m_digits{}; // the lowest first
    std::size_t m_count = 0;
    std::uint32_t m_number = 0;
    std::int64_t m_width = 0;
};

} // namespace

std::vector<std::int64_t> WidestCellTexts(const GridData& data, const ByteAdvances& advances)
{
    std::vector<std::int64_t> widest(static_cast<std::size_t>(data.ColCount()), 0);
    NumberWidths numbers(advances);
    for (int row = 0; row < data.RowCount(); ++row) {
        data.Row(row).WidenColumns(advances, widest);
        if (const int number = data.Row(row).Number(); number != 0)
            widest.front() =
                std::max(widest.front(), numbers.Of(static_cast<std::uint32_t>(number)));
    }
    return widest;
}
