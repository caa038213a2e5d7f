/*
 * Packs one table change into a string of bytes and reads it back. Numbers are written as VarInts
 * and texts as a length followed by their bytes, with no tags between the fields, so the order of
 * writing is the whole format. Encode and Decode must therefore change together. Decode gives up
 * at the first read that fails and returns no partial change.
 */
#include "TableChange.h"

#include "VarInt.h"

#include <cstdint>
#include <limits>

namespace {

void AppendText(std::string& bytes, std::string_view text)
{
    // The length goes first, so a text may hold any byte, zero included.
    VarInt::Append(bytes, text.size());
    bytes.append(text);
}

// Reads what Encode wrote, each read checked against the bytes' end, so
// that no byte string makes it read past them.
class ChangeReader {
public:
    explicit ChangeReader(std::string_view bytes) : m_bytes(bytes) {}

    bool AtEnd() const { return m_at == m_bytes.size(); }

    std::optional<std::uint64_t> Number() { return VarInt::TryRead(m_bytes, m_at); }

    std::optional<int> Int()
    {
        const std::optional<std::uint64_t> number = Number();
        // Compared before the cast, so a number too large for an int is refused instead of
        // wrapping to another value.
        if (!number || *number > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            return std::nullopt;
        return static_cast<int>(*number);
    }

    std::optional<std::string> Text()
    {
        const std::optional<std::uint64_t> size = Number();
        // Compared with the bytes left rather than added to m_at, as a huge size could overflow
        // that sum.
        if (!size || *size > m_bytes.size() - m_at)
            return std::nullopt;
        std::string text(m_bytes.substr(m_at, static_cast<std::size_t>(*size)));
        m_at += static_cast<std::size_t>(*size);
        return text;
    }

private:
    std::string_view m_bytes;
    std::size_t m_at = 0;
};

} // namespace

std::string TableChange::Encode() const
{
    std::string bytes;
    VarInt::Append(bytes, static_cast<std::uint64_t>(kind));
    // A negative bound is stored as 0: cast to unsigned it would become a huge number, which Int
    // refuses on reading. An area with Left -1 comes back with Left 0.
    for (const int bound : {area.Left, area.Top, area.Right, area.Bottom})
        VarInt::Append(bytes, static_cast<std::uint64_t>(bound < 0 ? 0 : bound));
    VarInt::Append(bytes, static_cast<std::uint64_t>(rows));
    VarInt::Append(bytes, static_cast<std::uint64_t>(row));
    // An insertion needs no count of its own, as the number of its rows is written with them.
    if (rows == Rows::Remove)
        VarInt::Append(bytes, static_cast<std::uint64_t>(count));
    if (rows == Rows::Insert) {
        VarInt::Append(bytes, insertedRows.size());
        for (const std::vector<std::string>& inserted : insertedRows) {
            VarInt::Append(bytes, inserted.size());
            for (const std::string& text : inserted)
                AppendText(bytes, text);
        }
    }
    VarInt::Append(bytes, cells.size());
    for (const Cell& cell : cells) {
        VarInt::Append(bytes, static_cast<std::uint64_t>(cell.col));
        VarInt::Append(bytes, static_cast<std::uint64_t>(cell.row));
        AppendText(bytes, cell.text);
    }
    return bytes;
}

std::optional<TableChange> TableChange::Decode(std::string_view bytes)
{
    ChangeReader reader(bytes);
    TableChange change;
    std::optional<int> kind = reader.Int();
    std::optional<int> left = reader.Int();
    std::optional<int> top = reader.Int();
    std::optional<int> right = reader.Int();
    std::optional<int> bottom = reader.Int();
    std::optional<int> rows = reader.Int();
    std::optional<int> row = reader.Int();
    // Rows has the values 0 to 2, so a larger number is refused before the cast to the enum below.
    if (!kind || !left || !top || !right || !bottom || !rows || !row || *rows > 2)
        return std::nullopt;
    change.kind = *kind;
    change.area = {*left, *top, *right, *bottom};
    change.rows = static_cast<Rows>(*rows);
    change.row = *row;
    if (change.rows == Rows::Remove) {
        const std::optional<int> count = reader.Int();
        if (!count)
            return std::nullopt;
        change.count = *count;
    }
    if (change.rows == Rows::Insert) {
        const std::optional<int> rowCount = reader.Int();
        if (!rowCount)
            return std::nullopt;
        // Nothing is reserved from the count read: a count larger than the bytes can fill ends at
        // the first failing read.
        for (int i = 0; i < *rowCount; ++i) {
            const std::optional<int> cellCount = reader.Int();
            if (!cellCount)
                return std::nullopt;
            std::vector<std::string>& inserted = change.insertedRows.emplace_back();
            for (int col = 0; col < *cellCount; ++col) {
                std::optional<std::string> text = reader.Text();
                if (!text)
                    return std::nullopt;
                inserted.push_back(std::move(*text));
            }
        }
    }
    const std::optional<int> cellCount = reader.Int();
    if (!cellCount)
        return std::nullopt;
    for (int i = 0; i < *cellCount; ++i) {
        const std::optional<int> col = reader.Int();
        const std::optional<int> cellRow = reader.Int();
        std::optional<std::string> text = reader.Text();
        if (!col || !cellRow || !text)
            return std::nullopt;
        change.cells.push_back({*col, *cellRow, std::move(*text)});
    }
    // Bytes left over mean that the string is not exactly one change.
    if (!reader.AtEnd())
        return std::nullopt;
    return change;
}
