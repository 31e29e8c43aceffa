#pragma once

#include "goals/Readiness.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QSortFilterProxyModel;
class QStandardItemModel;

namespace tallymere
{

class WidgetViewCopyContents;

// The "Readability by level" page of the Statistics page: for each target
// text of the last statistics update, its tokens, its cumulative coverage at
// each list, the first list that reaches 95 % and 98 % and its MTLD and HD-D,
// in the table of ReadinessTables. Sorted by a header click (numbers as
// numbers, "beyond the lists" after every list) and filtered on the text.
class ReadinessPage : public QWidget
{
    Q_OBJECT
public:
    explicit ReadinessPage(QWidget *parent = nullptr);

    // The table, copied and exported like the statistics tables; its first
    // column, the row number, is hidden.
    WidgetViewCopyContents *view() const { return m_view; }

    // Shows the readiness in place of the table's rows.
    void setReadiness(const Readiness &readiness);
    // Shows a line of status under the help ("" hides it).
    void setStatus(const QString &text);

private:
    QStandardItemModel *m_model = nullptr;
    QSortFilterProxyModel *m_proxy = nullptr;
    WidgetViewCopyContents *m_view = nullptr;
    QLineEdit *m_filter = nullptr;
    QLabel *m_status = nullptr;
};

} // namespace tallymere
