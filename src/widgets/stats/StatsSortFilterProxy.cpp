/*
 * Changes only the alignment role: cells whose display value is an Int, LongLong or Double are
 * right-aligned and vertically centred, while every other role and type goes to the base proxy.
 */
#include "widgets/stats/StatsSortFilterProxy.h"

namespace tallymere
{

QVariant StatsSortFilterProxy::data(const QModelIndex &index, int role) const
{
    if (role != Qt::TextAlignmentRole)
        return QSortFilterProxyModel::data(index, role);
    switch (QSortFilterProxyModel::data(index, Qt::DisplayRole).typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    default:
        return QSortFilterProxyModel::data(index, role);
    }
}

} // namespace tallymere
