#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include <memory>

namespace tallymere
{

class StatsTableData;

// A statistics table for its tab: the rows read into memory, read-only, with
// the table's header labels. Every row is there from the start, so sorting,
// filtering, copying and exporting cover the whole table.
class StatsTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    StatsTableModel(std::shared_ptr<const StatsTableData> data, QStringList headers, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    const StatsTableData &table() const { return *m_data; }

private:
    std::shared_ptr<const StatsTableData> m_data;
    QStringList m_headers;
};

} // namespace tallymere
