#include "ColumnTitle.h"

#include "ShownTable.h"
#include "Win1252.h"

QString ColumnTitle(const ShownTable& cells, int col)
{
    // Row 0 holds the column numbers; a header row of names comes after it.
    const int headerRow = cells.FixedRows() - 1;
    const QString name =
        headerRow > 0 ? DecodeWin1252(cells.Cell(col, headerRow)).trimmed() : QString();
    if (!name.isEmpty())
        return name;
    return QStringLiteral("Column %1").arg(DecodeWin1252(cells.Cell(col, 0)));
}
