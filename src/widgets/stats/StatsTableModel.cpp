/*
 * Presents a shared, read-only StatsTableData as a flat Qt table. Counts and cell values come from
 * the data, horizontal header labels come from the list given at construction, and cells can be
 * selected but never edited.
 */
#include "widgets/stats/StatsTableModel.h"

#include "widgets/stats/StatsTableData.h"

namespace tallymere
{

StatsTableModel::StatsTableModel(std::shared_ptr<const StatsTableData> data, QStringList headers, QObject *parent)
    : QAbstractTableModel(parent)
    , m_data(std::move(data))
    , m_headers(std::move(headers))
{
}

int StatsTableModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells have no children in a flat table, so only the root
    // reports rows.
    return parent.isValid() ? 0 : m_data->rowCount();
}

int StatsTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_data->columnCount();
}

QVariant StatsTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    return m_data->value(index.row(), index.column());
}

QVariant StatsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // A section past the label list, the vertical header or another role falls back to the base
    // class's default.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_headers.size())
        return m_headers.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags StatsTableModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

} // namespace tallymere
