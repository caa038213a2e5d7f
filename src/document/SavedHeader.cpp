#include "SavedHeader.h"

#include "GridData.h"
#include "NumericText.h"
#include "TableRules.h"
#include "Win1252.h"

#include <QStringList>

namespace {

QString Text(std::string_view bytes)
{
    return DecodeWin1252(bytes).trimmed();
}

// Names a table's rows and columns as the window shows them.
class Captions {
public:
    Captions(const GridData& data, int fieldRow) : m_data(data), m_fieldRow(fieldRow) {}

    // "Wolf's row", "the empty row 2", "row 2" by the number the window shows,
    // "header row 1" above the data.
    QString Row(int row) const
    {
        if (row < m_data.FixedRows())
            return QStringLiteral("header row %1").arg(row);
        const std::string_view name = m_data.Cell(1, row);
        if (!Text(name).isEmpty() && !NumericText::IsNumber(name))
            return Text(name) + QStringLiteral("'s row");
        const int number = row - m_data.FixedRows() + 1;
        return !TableRules::RowHasText(m_data, row) ? QStringLiteral("the empty row %1").arg(number)
                                                    : QStringLiteral("row %1").arg(number);
    }
    // The column's name in the row of field names; empty when it has none.
    QString ColName(int col) const
    {
        const std::string_view name = m_fieldRow > 0 ? m_data.Cell(col, m_fieldRow) : "";
        return NumericText::IsNumber(name) ? QString() : Text(name);
    }
    // "the Level column", or "column 2" by its place in the file.
    QString Col(int col) const
    {
        const QString name = ColName(col);
        return name.isEmpty() ? QStringLiteral("column %1").arg(col)
                              : QStringLiteral("the %1 column").arg(name);
    }
    // "the Level in Wolf's row", "column 2 of header row 1".
    QString Cell(TGridCoord cell) const
    {
        const QString name = ColName(cell.X);
        return name.isEmpty() ? QStringLiteral("column %1 of %2").arg(cell.X).arg(Row(cell.Y))
                              : QStringLiteral("the %1 in %2").arg(name, Row(cell.Y));
    }

    QString RowsEffect(int fixedRows, int newFixedRows) const
    {
        const int count = newFixedRows - fixedRows;
        if (count == 1)
            return QStringLiteral("%1 becomes a header row").arg(Row(fixedRows));
        if (count > 1)
            return QStringLiteral("%1 rows from %2 on become header rows")
                .arg(count)
                .arg(Row(fixedRows));
        if (count == -1)
            return QStringLiteral("header row %1 becomes a data row").arg(newFixedRows);
        return QStringLiteral("%1 header rows from row %2 on become data rows")
            .arg(-count)
            .arg(newFixedRows);
    }
    QString ColsEffect(int fixedCols, int newFixedCols) const
    {
        const int count = newFixedCols - fixedCols;
        if (count == 1)
            return QStringLiteral("%1 is frozen as a name column").arg(Col(fixedCols));
        if (count > 1) {
            return QStringLiteral("%1 columns from %2 on are frozen as name columns")
                .arg(count)
                .arg(Col(fixedCols));
        }
        if (count == -1)
            return QStringLiteral("%1 is no longer frozen").arg(Col(newFixedCols));
        return QStringLiteral("%1 name columns from %2 on are no longer frozen")
            .arg(-count)
            .arg(Col(newFixedCols));
    }

private:
    const GridData& m_data;
    int m_fieldRow;
};

} // namespace

std::optional<HeaderChange> SavedHeaderChange(const GridData& data)
{
    const std::optional<TGridCoord> first = TableRules::FirstNumericCell(data);
    // Without a number the table keeps what the window had.
    if (!first)
        return std::nullopt;
    const TGridCoord now{data.FixedCols(), data.FixedRows()};
    if (*first == now)
        return std::nullopt;

    // Field names are in the window's last header row, or the one to come.
    const Captions captions(data, (now.Y > 1 ? now.Y : first->Y) - 1);
    QStringList effects;
    if (first->Y != now.Y)
        effects << captions.RowsEffect(now.Y, first->Y);
    if (first->X != now.X)
        effects << captions.ColsEffect(now.X, first->X);

    // The number now first comes before the old one, column by column, or
    // the old one is gone: a text took its place, or empty rows came before it.
    const bool earlier = first->X < now.X || (first->X == now.X && first->Y < now.Y);
    bool emptyRowsAbove = !earlier && first->X == now.X;
    for (int row = now.Y; emptyRowsAbove && row < first->Y; ++row)
        emptyRowsAbove = !TableRules::RowHasText(data, row);
    QString cause;
    TGridCoord cell = now;
    if (earlier) {
        cell = *first;
        cause = QStringLiteral("%1 (%2) is a number")
                    .arg(captions.Cell(cell), Text(data.Cell(cell.X, cell.Y)));
    }
    else if (emptyRowsAbove) {
        cause = first->Y - now.Y == 1 ? QStringLiteral("it comes before the first number")
                                      : QStringLiteral("they come before the first number");
    }
    else {
        const QString text = Text(data.Cell(now.X, now.Y));
        cause = text.isEmpty()
                    ? QStringLiteral("%1 is empty").arg(captions.Cell(now))
                    : QStringLiteral("%1 (%2) is no number").arg(captions.Cell(now), text);
    }
    return HeaderChange{QStringLiteral("After saving, %1 because %2.")
                            .arg(effects.join(QStringLiteral(" and ")), cause),
                        cell};
}
