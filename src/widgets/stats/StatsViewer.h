#pragma once

#include "core/Result.h"
#include "widgets/stats/StatsTableData.h"

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class QAbstractItemModel;
class QTabWidget;
class QPushButton;

namespace tallymere
{

class StoreConnection;
class WidgetViewCopyContents;

// The "Statistics" page: the statistics tables of the store, one tab each,
// read through a Qt SQL connection of its own, each with a fixed-string filter
// over one column, and the button "Update Statistics".
class StatsViewer : public QWidget
{
    Q_OBJECT
public:
    explicit StatsViewer(StoreConnection &con, QWidget *parent = nullptr);
    ~StatsViewer() override;

    // The name of this viewer's Qt SQL connection ("stats_viewer_" and an id).
    QString connectionName() const { return m_connectionName; }

    void initialize_viewer();
    // Recreates the tables empty and rebuilds the tabs; opens the viewer
    // first if needed, without reading the tables it is about to empty.
    void reset_stats_view();
    // Rebuilds the tabs over the tables; selects the given index, clamped, or
    // keeps the current one. Tables already read (all, in tab order) are shown
    // as they are; otherwise the viewer's connection reads them.
    void create_tabs(std::optional<int> index = std::nullopt, const StatsTableSet &tables = {});
    void refresh_qt_connection();
    bool createConnection();
    void show_warning(const QString &text);

    // The two halves of an update whose builders run elsewhere: the first
    // opens the viewer if needed and gives the tab index to keep, the second
    // shows the builders' warnings in one box, reopens the connection and
    // rebuilds the tabs at that index, over the tables the update read if it
    // gives them.
    int begin_update();
    void finish_update(int index, const QStringList &warnings, const StatsTableSet &tables = {});

    QPushButton *updateButton() const { return m_updateButton; }

    // Adds a page after the statistics tables, kept when they are rebuilt; its
    // table view, if it has one, is copied, saved and exported like theirs
    // (its first column, like their row_id, is left out of the workbook).
    // Its tab reads shortLabel (label when empty) when the tab bar is short of room.
    void addPage(QWidget *page, const QString &label, WidgetViewCopyContents *view = nullptr,
        const QString &shortLabel = QString());
    // The full label of a tab, whichever label it shows: its tool tip, and the
    // name of its sheet and file in the exports.
    QString tabLabel(int index) const;
    // The table view shown on a tab (a statistics table's or a page's), or null.
    WidgetViewCopyContents *viewOfTab(int index) const;
    // The table view of the current tab, or null.
    WidgetViewCopyContents *currentView() const;
    // Every tab's table view with the tab's full label, in tab order (tabs without one left out).
    QList<QPair<QString, WidgetViewCopyContents *>> labelledViews() const;

Q_SIGNALS:
    void signalUpdateStats();
    // The tables were rebuilt over the store (after an update or a reset).
    void tablesRebuilt();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    StoreConnection &m_con;
    QTabWidget *m_tabs = nullptr;
    QList<WidgetViewCopyContents *> m_tableViews; // the statistics tables', in tab order
    QString m_connectionName;
    QSqlDatabase m_db;
    bool m_initialized = false;
    QString m_error; // the driver's text of the last failed open
    QPushButton *m_updateButton = nullptr;
    QList<QAbstractItemModel *> m_models;
    struct Page {
        QWidget *widget = nullptr;
        WidgetViewCopyContents *view = nullptr;
    };
    QList<Page> m_pages;

    // Opens the connection once; the tabs are built over the tables as they
    // stand only when buildTabs is true.
    void openViewer(bool buildTabs);
    bool openAndConfigure();
    void showConnectionError();
    void forgetTabs();
    void create_tab(int index, std::shared_ptr<const StatsTableData> table);
    void labelTab(int index, const QString &label, const QString &shortLabel);
    void fitTabLabels();
};

} // namespace tallymere
