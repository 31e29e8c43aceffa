#pragma once

#include <QSortFilterProxyModel>

namespace tallymere
{

// The sort-and-filter model of a statistics tab: the rows of its table as
// they are, with numbers aligned to the right so that columns of figures
// read at a glance. Only the alignment differs from the plain proxy.
class StatsSortFilterProxy : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};

} // namespace tallymere
