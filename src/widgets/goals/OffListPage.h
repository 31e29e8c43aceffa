#pragma once

#include "goals/OffListTriage.h"
#include "widgets/goals/TablePage.h"

#include <QStringList>

class QPushButton;

namespace tallymere
{

// The "Off-list words" page of the Statistics page: the off-list types of the
// target texts, likely names first, and the two actions on the selected types:
// add them to the extra ignore words, or save them as a list file. The
// table's first column, the rank, is hidden.
class OffListPage : public TablePage
{
    Q_OBJECT
public:
    explicit OffListPage(QWidget *parent = nullptr);

    // Shows the triage in place of the table's rows.
    void setTriage(const OffListTriage &triage);

    // The types of the selected rows in shown order.
    QStringList selectedTypes() const;
    // The types of every row in shown order.
    QStringList shownTypes() const;

Q_SIGNALS:
    void signalAddToIgnoreWords(const QStringList &types);
    // The selected types, or every shown one when none is selected.
    void signalSaveAsList(const QStringList &types);

private:
    QPushButton *m_ignoreButton = nullptr;
    QPushButton *m_saveButton = nullptr;

    QStringList typesOfRows(const QList<int> &proxyRows) const;
    void updateButtons();
};

} // namespace tallymere
