// The open table compared with its original: the parts of TableDocument
// that keep the comparison.

#include "TableComparison.h"
#include "TableDocument.h"
#include "TableFileReader.h"

#include <memory>
#include <new>
#include <utility>

LoadStatus TableDocument::CompareWith(const QString& originalFileName)
{
    const TableFileContents contents = ReadTableFile(originalFileName);
    if (contents.status == ReadStatus::OpenFailed)
        return LoadStatus::OpenFailed;
    if (contents.status == ReadStatus::ReadFailed)
        return LoadStatus::ReadFailed;
    const auto bytes = std::make_shared<const QByteArray>(contents.bytes);
    try {
        auto comparison = std::make_unique<TableComparison>(TableRules::TableText{
            std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())), bytes});
        comparison->Compare(Data());
        m_comparison = std::move(comparison);
    }
    catch (const std::bad_alloc&) {
        return LoadStatus::ReadFailed;
    }
    m_originalFileName = originalFileName;
    if (m_onlyChangedRows)
        UpdateRowOrder();
    emit ComparisonChanged();
    return LoadStatus::Loaded;
}

void TableDocument::StopComparing()
{
    if (!m_comparison)
        return;
    m_comparison.reset();
    m_originalFileName.clear();
    if (m_onlyChangedRows) {
        m_onlyChangedRows = false;
        UpdateRowOrder();
    }
    emit ComparisonChanged();
}

bool TableDocument::ShowOnlyChangedRows(bool on)
{
    if (!on) {
        if (m_onlyChangedRows) {
            m_onlyChangedRows = false;
            UpdateRowOrder();
        }
        return true;
    }
    if (!m_comparison)
        return false;
    std::vector<int> rows = ChangedRowsAmong(m_filter ? ShownRows::Matching(Data(), *m_filter)
                                                      : ShownRows::All(Data()));
    if (rows.empty())
        return false;
    m_onlyChangedRows = true;
    SetRowOrder(std::move(rows));
    return true;
}

std::vector<int> TableDocument::ChangedRowsAmong(const std::vector<int>& rows) const
{
    std::vector<int> changed;
    if (!m_comparison)
        return changed;
    for (const int row : rows) {
        if (m_comparison->ChangedCellCount(row) > 0 || m_comparison->IsAddedRow(row))
            changed.push_back(row);
    }
    return changed;
}
