#pragma once

#include <QWidget>

class QLabel;
class QSortFilterProxyModel;
class QStandardItemModel;
class QVBoxLayout;

namespace tallymere
{

class WidgetViewCopyContents;

// A page of the Statistics page that shows a sortable table of its own: a
// help text, a line of status under it (hidden while empty), and the table
// over a model sorted by sortRole. The objects are named after the page:
// labelNameHelp, labelNameStatus and tableViewName.
class TablePage : public QWidget
{
    Q_OBJECT
public:
    // The table, copied and exported like the statistics tables.
    WidgetViewCopyContents *view() const { return m_view; }

    // Shows a line of status under the help ("" hides it).
    void setStatus(const QString &text);

protected:
    TablePage(const QString &name, const QString &help, int sortRole, QWidget *parent);

    // Adds the table, sortable by a header click, below what the layout holds so far.
    void addView(const QString &accessibleName);

    QVBoxLayout *pageLayout() const { return m_layout; }
    QStandardItemModel *model() const { return m_model; }
    QSortFilterProxyModel *proxy() const { return m_proxy; }

private:
    QString m_name;
    QVBoxLayout *m_layout = nullptr;
    QLabel *m_status = nullptr;
    QStandardItemModel *m_model = nullptr;
    QSortFilterProxyModel *m_proxy = nullptr;
    WidgetViewCopyContents *m_view = nullptr;
};

} // namespace tallymere
