/*
 * Builds the Statistics page: one tab per entry of statsTables(), and any pages added later stay
 * after those tabs. Each tab holds a StatsTableModel, a sort/filter proxy driven by a line edit,
 * and a copyable table view. The tables are read through a named Qt SQL connection that belongs to
 * this viewer. openViewer opens it once, and refresh_qt_connection reopens it. An update is split
 * in two: begin_update returns the tab to keep, and finish_update reopens the connection, rebuilds
 * the tabs from tables already read or by reading each one, then shows the warnings. forgetTabs
 * must detach the views before their models are deleted or the connection goes away.
 */
#include "widgets/stats/StatsViewer.h"

#include "config/Settings.h"
#include "statistics/StatsTables.h"
#include "statistics/StatsUpdate.h"
#include "store/StoreConnection.h"
#include "widgets/shared/CopyableTables.h"
#include "widgets/shared/Dialogs.h"
#include "widgets/stats/StatsSortFilterProxy.h"
#include "widgets/stats/StatsTableModel.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>

namespace tallymere
{

namespace
{
// Fits each column to its contents once. The view would measure every cell of
// a tab not shown, which for a type table over a thousand texts is millions of
// cells; a column of whole numbers is as wide as its smallest or its largest
// number, so only those two cells are measured, and the view measures the others.
void fitColumns(QTableView *view, const QSortFilterProxyModel *proxy, const StatsTableModel *model)
{
    const StatsTableData &table = model->table();
    QHeaderView *header = view->horizontalHeader();
    // A shown grid line takes one more pixel per column, so it is added to each measured cell.
    const int grid = view->showGrid() ? 1 : 0;
    for (int c = 0; c < table.columnCount(); ++c) {
        if (!table.isWholeNumbers(c)) {
            view->resizeColumnToContents(c);
            continue;
        }
        // Starting from the header's own hint keeps the label from being clipped when the numbers
        // are narrower than it.
        int width = header->sectionSizeHint(c);
        for (int row : table.extremeRows(c)) {
            // Rows below zero are skipped. The row is a source row, so it is mapped through the
            // proxy, because the view shows the proxy.
            if (row >= 0)
                width = std::max(
                    width, view->sizeHintForIndex(proxy->mapFromSource(model->index(row, c))).width() + grid);
        }
        header->resizeSection(c, width);
    }
}

// Counting from zero with a pre-increment gives "stats_viewer_1", "stats_viewer_2", …, so two
// viewers never share or remove each other's connection.
QString nextConnectionName()
{
    static std::atomic<int> counter { 0 };
    return QStringLiteral("stats_viewer_") + QString::number(++counter);
}
} // namespace

StatsViewer::StatsViewer(StoreConnection &con, QWidget *parent)
    : QWidget(parent)
    , m_con(con)
    , m_connectionName(nextConnectionName())
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabWidgetStats"));
    // Where even the short labels do not fit, the tabs narrow and elide their
    // labels rather than hide behind scroll arrows.
    m_tabs->setUsesScrollButtons(false);
    m_tabs->setElideMode(Qt::ElideRight);
    // Resize and show events of the tab widget refit the tab labels, see eventFilter.
    m_tabs->installEventFilter(this);
    layout->addWidget(m_tabs);
    auto *buttons = new QHBoxLayout;
    m_updateButton = new QPushButton(QStringLiteral("Update Statistics"), this);
    m_updateButton->setObjectName(QStringLiteral("pushButtonUpdateStats"));
    buttons->addWidget(m_updateButton);
    buttons->addStretch();
    layout->addLayout(buttons);
    // The button only emits signalUpdateStats; the update itself is run by whoever is connected to
    // it.
    connect(m_updateButton, &QPushButton::clicked, this, &StatsViewer::signalUpdateStats);
}

StatsViewer::~StatsViewer()
{
    // The views drop their models before anything else is torn down.
    forgetTabs();
    // The last handle is released before removeDatabase, which Qt refuses to do cleanly while a
    // QSqlDatabase still refers to the connection.
    m_db = QSqlDatabase();
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
}

void StatsViewer::initialize_viewer()
{
    openViewer(true);
}

void StatsViewer::openViewer(bool buildTabs)
{
    // m_initialized is set only after a successful open, so a failed open is tried again, with its
    // error box, on the next call.
    if (m_initialized)
        return;
    if (!createConnection())
        return;
    if (buildTabs)
        create_tabs();
    m_initialized = true;
}

int StatsViewer::begin_update()
{
    initialize_viewer();
    // The caller hands this index back to finish_update once the update is done.
    return m_tabs->currentIndex();
}

void StatsViewer::finish_update(int index, const QStringList &warnings, const StatsTableSet &tables)
{
    // Forgets the old tabs and reopens the connection before rebuilding, so the new tabs read the
    // tables as the update left them.
    refresh_qt_connection();
    create_tabs(index, tables);
    // All the builders' warnings go into one box, one per line.
    if (!warnings.isEmpty())
        show_warning(warnings.join(QLatin1Char('\n')));
}

void StatsViewer::reset_stats_view()
{
    // The tables are emptied next: those a session left behind are not read first.
    openViewer(false);
    // The current tab is taken before the reset so that the rebuilt tabs return to it.
    const int index = m_tabs->currentIndex();
    // A local observer that only collects the warnings reset_statistics reports.
    struct Warnings : StatsUpdateObserver {
        QStringList texts;
        void warning(const QString &text) override { texts << text; }
    } warnings;
    // The reset runs on the store connection m_con, not on the viewer's own Qt connection.
    reset_statistics(m_con, &warnings);
    // No tables are passed, so create_tabs reads each emptied table through the reopened
    // connection.
    finish_update(index, warnings.texts);
}

void StatsViewer::create_tabs(std::optional<int> index, const StatsTableSet &tables)
{
    // Without an open connection nothing is rebuilt, and whatever tabs exist are left as they are.
    if (!m_db.isValid() || !m_db.isOpen())
        return;
    // The index is taken before forgetTabs removes the tabs, because after that currentIndex no
    // longer refers to them.
    const int keep = index.value_or(m_tabs->currentIndex());
    forgetTabs();
    // The given tables are used only when there is one per statsTables() entry. The default empty
    // set, or any other size, makes every table be read here.
    const bool given = tables.size() == statsTables().size();
    for (int i = 0; i < statsTables().size(); ++i)
        create_tab(i,
            given ? tables.at(i)
                  : std::make_shared<const StatsTableData>(StatsTableData::read(m_db, statsTables().at(i).table)));
    // The kept index may now lie past the last tab. For example, keep 7 with 6 tabs selects index
    // 5.
    m_tabs->setCurrentIndex(std::clamp(keep, 0, m_tabs->count() - 1));
    fitTabLabels();
    Q_EMIT tablesRebuilt();
}

void StatsViewer::addPage(QWidget *page, const QString &label, WidgetViewCopyContents *view, const QString &shortLabel)
{
    m_pages.append({ page, view });
    // addTab appends, so the page lands after the statistics tabs, which create_tab inserts at
    // their own indices.
    labelTab(m_tabs->addTab(page, label), label, shortLabel.isEmpty() ? label : shortLabel);
    fitTabLabels();
}

QString StatsViewer::tabLabel(int index) const
{
    // The full label is item 0 of the tab data. A tab without tab data falls back to its shown
    // text.
    return m_tabs->tabBar()->tabData(index).toStringList().value(0, m_tabs->tabText(index));
}

void StatsViewer::labelTab(int index, const QString &label, const QString &shortLabel)
{
    QTabBar *bar = m_tabs->tabBar();
    // The tab data holds the full label at 0 and the short label at 1, and fitTabLabels chooses
    // between the two.
    bar->setTabData(index, QStringList { label, shortLabel });
    bar->setTabToolTip(index, label);
    bar->setAccessibleTabName(index, label);
}

// Every tab reads its full label while they all fit the tab bar side by side,
// and its short label otherwise, so that on a laptop's screen no tab hides
// behind the scroll arrows. A viewer not shown has no width to go by and keeps
// the full labels.
void StatsViewer::fitTabLabels()
{
    QTabBar *bar = m_tabs->tabBar();
    const auto showLabels = [bar](qsizetype which) {
        for (int i = 0; i < bar->count(); ++i) {
            const QString label = bar->tabData(i).toStringList().value(which);
            // A tab's text is set only when it differs, and a tab without that label keeps its
            // text.
            if (!label.isEmpty() && bar->tabText(i) != label)
                bar->setTabText(i, label);
        }
    };
    // Full labels are put back first so that the width test below measures them, not the short
    // ones.
    showLabels(0);
    if (isVisible() && bar->sizeHint().width() > m_tabs->width())
        showLabels(1);
}

bool StatsViewer::eventFilter(QObject *watched, QEvent *event)
{
    // The event is always passed on; the filter only refits the labels.
    if (watched == m_tabs && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        fitTabLabels();
    return QWidget::eventFilter(watched, event);
}

WidgetViewCopyContents *StatsViewer::currentView() const
{
    return viewOfTab(m_tabs->currentIndex());
}

QList<QPair<QString, WidgetViewCopyContents *>> StatsViewer::labelledViews() const
{
    QList<QPair<QString, WidgetViewCopyContents *>> views;
    for (int i = 0; i < m_tabs->count(); ++i) {
        if (WidgetViewCopyContents *view = viewOfTab(i))
            views.append({ tabLabel(i), view });
    }
    return views;
}

WidgetViewCopyContents *StatsViewer::viewOfTab(int index) const
{
    if (index < 0)
        return nullptr;
    // The statistics tables take the first tab indices, in the same order as m_tableViews.
    if (index < m_tableViews.size())
        return m_tableViews.at(index);
    // Past them, the page is matched against those recorded by addPage.
    QWidget *page = m_tabs->widget(index);
    for (const Page &extra : m_pages) {
        if (extra.widget == page)
            return extra.view;
    }
    return nullptr;
}

void StatsViewer::create_tab(int index, std::shared_ptr<const StatsTableData> table)
{
    const StatsTableInfo &info = statsTables().at(index);
    QStringList headers;
    // Each column's header comes from the table info's label for that field name.
    for (int c = 0; c < table->columnCount(); ++c)
        headers << info.headerLabel(table->fieldName(c));
    auto *model = new StatsTableModel(std::move(table), headers, this);

    // The proxy is a child of the model, so deleting the model in forgetTabs deletes the proxy
    // with it.
    auto *proxy = new StatsSortFilterProxy(model);
    proxy->setSourceModel(model);
    proxy->setFilterKeyColumn(info.filterColumn);
    proxy->setFilterCaseSensitivity(Qt::CaseSensitive);

    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *filterRow = new QHBoxLayout;
    auto *label = new QLabel(info.filterLabel, page);
    auto *filter = new QLineEdit(page);
    filter->setObjectName(QStringLiteral("lineEditFilter"));
    filterRow->addWidget(label);
    filterRow->addWidget(filter);
    layout->addLayout(filterRow);
    // Every edit refilters the one filter column by fixed string, with no wildcards or patterns.
    connect(filter, &QLineEdit::textChanged, proxy, &QSortFilterProxyModel::setFilterFixedString);

    auto *view = new WidgetViewCopyContents(page);
    view->setObjectName(QStringLiteral("tableView"));
    view->setModel(proxy);
    // No sort until the user clicks a header: rows first come in row_id order.
    view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Columns are fitted while all of them are still shown, then the first one is hidden.
    fitColumns(view, proxy, model);
    view->setColumnHidden(0, true);
    layout->addWidget(view);

    // The tables come first; added pages stay after them.
    labelTab(m_tabs->insertTab(index, page, info.tabLabel), info.tabLabel, info.shortTabLabel);
    // m_models and m_tableViews grow in tab order, which viewOfTab and forgetTabs rely on.
    m_models << model;
    m_tableViews << view;
}

void StatsViewer::forgetTabs()
{
    // The count is taken before the lists are cleared, so that exactly this many front tabs are
    // removed below.
    const qsizetype tables = m_tableViews.size();
    for (WidgetViewCopyContents *view : std::as_const(m_tableViews))
        view->setModel(nullptr);
    qDeleteAll(m_models); // the proxies are their children
    m_models.clear();
    m_tableViews.clear();
    // Only tabs at the front are removed, which leaves pages added with addPage in place.
    for (qsizetype i = 0; m_tabs && i < tables && m_tabs->count() > 0; ++i) {
        QWidget *page = m_tabs->widget(0);
        m_tabs->removeTab(0);
        // The page, with its filter and view, is deleted once control returns to the event loop.
        page->deleteLater();
    }
}

void StatsViewer::refresh_qt_connection()
{
    forgetTabs();
    // An invalid handle, as left by closeEvent, means the connection has to be set up again by
    // name.
    if (!m_db.isValid()) {
        createConnection();
        return;
    }
    // The database name is set while closed and takes effect at the next open.
    if (m_db.isOpen())
        m_db.close();
    m_db.setDatabaseName(Settings::DB_PATH);
    if (!openAndConfigure())
        showConnectionError();
}

bool StatsViewer::createConnection()
{
    // An existing connection of this name is reused without opening it; otherwise a new SQLite
    // connection is added.
    m_db = QSqlDatabase::contains(m_connectionName)
        ? QSqlDatabase::database(m_connectionName, false)
        : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_db.setDatabaseName(Settings::DB_PATH);
    // A connection that is already open counts as success and is not reconfigured.
    if (m_db.isOpen() || openAndConfigure())
        return true;
    showConnectionError();
    return false;
}

bool StatsViewer::openAndConfigure()
{
    // Waits up to 5000 ms on a lock held by another connection, instead of failing at once.
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!m_db.open()) {
        // The driver's text is kept for showConnectionError.
        m_error = m_db.lastError().databaseText();
        return false;
    }
    // The store's pragmas; a file SQLite cannot use fails here rather than at open.
    QSqlQuery query(m_db);
    if (!query.exec(StoreConnection::journalModeStatement(currentPlatform()))
        || !query.exec(QStringLiteral("PRAGMA synchronous=NORMAL"))) {
        m_error = query.lastError().databaseText();
        // The query is cleared before closing so that it no longer holds the connection.
        query.clear();
        m_db.close();
        return false;
    }
    return true;
}

void StatsViewer::showConnectionError()
{
    MessageBox::critical(
        this, QStringLiteral("QTableView Example - Error!"), QStringLiteral("Database Error: %1").arg(m_error));
}

void StatsViewer::show_warning(const QString &text)
{
    MessageBox::warning(this, QStringLiteral("Warning"), text);
}

void StatsViewer::closeEvent(QCloseEvent *event)
{
    forgetTabs();
    if (m_db.isOpen())
        m_db.close();
    // With the handle dropped, a later refresh_qt_connection goes through createConnection, which
    // finds the connection by name.
    m_db = QSqlDatabase();
    QWidget::closeEvent(event);
}

} // namespace tallymere
