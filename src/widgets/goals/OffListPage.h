#pragma once

#include "goals/OffListTriage.h"

#include <QStringList>
#include <QWidget>

class QLabel;
class QPushButton;
class QSortFilterProxyModel;
class QStandardItemModel;

namespace tallymere
{

class WidgetViewCopyContents;

// The "Off-list words" page of the Statistics page: the off-list types of the
// target texts, likely names first, and the two actions on the selected types:
// add them to the extra ignore words, or save them as a list file.
class OffListPage : public QWidget
{
    Q_OBJECT
public:
    explicit OffListPage(QWidget *parent = nullptr);

    // The table, copied and exported like the statistics tables; its first
    // column, the rank, is hidden.
    WidgetViewCopyContents *view() const { return m_view; }

    // Shows the triage in place of the table's rows.
    void setTriage(const OffListTriage &triage);
    // Shows a line of status under the help ("" hides it).
    void setStatus(const QString &text);

    // The types of the selected rows in shown order.
    QStringList selectedTypes() const;
    // The types of every row in shown order.
    QStringList shownTypes() const;

Q_SIGNALS:
    void signalAddToIgnoreWords(const QStringList &types);
    // The selected types, or every shown one when none is selected.
    void signalSaveAsList(const QStringList &types);

private:
    QStandardItemModel *m_model = nullptr;
    QSortFilterProxyModel *m_proxy = nullptr;
    WidgetViewCopyContents *m_view = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_ignoreButton = nullptr;
    QPushButton *m_saveButton = nullptr;

    QStringList typesOfRows(const QList<int> &proxyRows) const;
    void updateButtons();
};

} // namespace tallymere
