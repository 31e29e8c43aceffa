#include "stats/StatsViewer.h"

#include "config/Settings.h"
#include "shared/CopyableTables.h"
#include "shared/Dialogs.h"
#include "statistics/CreateStatsCoverage.h"
#include "statistics/CreateStatsHeadwords.h"
#include "statistics/CreateStatsInputFiles.h"
#include "statistics/CreateStatsLevelLists.h"
#include "statistics/CreateStatsRange.h"
#include "statistics/CreateStatsTypes.h"
#include "statistics/StatsTables.h"
#include "statistics/StatsUpdate.h"
#include "stats/StatsSortFilterProxy.h"
#include "store/StoreConnection.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>

namespace tallymere
{

namespace
{
struct TabFilter {
    const char *label;
    int column;
};

// The filter of each tab, in tab order; the column is the model's (0 is row_id).
constexpr TabFilter kFilters[] = {
    { "Filter (level):", 1 },
    { "Filter (level):", 2 },
    { "Filter (level):", 2 },
    { "Filter (range):", 1 },
    { "Filter (level):", 2 },
    { "Filter (level):", 1 },
};

QString nextConnectionName()
{
    static std::atomic<int> counter { 0 };
    return QStringLiteral("stats_viewer_") + QString::number(++counter);
}

// Collects the warnings of the builders it is given, in the order they come.
class WarningList
{
public:
    void listen(Notifier &builder)
    {
        QObject::connect(&builder, &Notifier::signalWarning, [this](const QString &text) { texts << text; });
    }
    QStringList texts;
};
} // namespace

StatsViewer::StatsViewer(StoreConnection &con, QWidget *parent)
    : QWidget(parent)
    , m_con(con)
    , m_connectionName(nextConnectionName())
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tabWidget = new QTabWidget(this);
    tabWidget->setObjectName(QStringLiteral("tabWidgetStats"));
    layout->addWidget(tabWidget);
    auto *buttons = new QHBoxLayout;
    m_updateButton = new QPushButton(QStringLiteral("Update Statistics"), this);
    m_updateButton->setObjectName(QStringLiteral("pushButtonUpdateStats"));
    buttons->addWidget(m_updateButton);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(m_updateButton, &QPushButton::clicked, this, &StatsViewer::signalUpdateStats);
}

StatsViewer::~StatsViewer()
{
    forgetTabs();
    m_db = QSqlDatabase();
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
}

void StatsViewer::initialize_viewer()
{
    if (m_initialized)
        return;
    if (!createConnection())
        return;
    create_tabs();
    m_initialized = true;
}

void StatsViewer::update_stats()
{
    const int index = begin_update();
    struct Warnings : StatsUpdateObserver {
        QStringList texts;
        void warning(const QString &text) override { texts << text; }
    } warnings;
    build_statistics(m_con, &warnings);
    finish_update(index, warnings.texts);
}

int StatsViewer::begin_update()
{
    initialize_viewer();
    return tabWidget->currentIndex();
}

void StatsViewer::finish_update(int index, const QStringList &warnings)
{
    refresh_qt_connection();
    create_tabs(index);
    if (!warnings.isEmpty())
        show_warning(warnings.join(QLatin1Char('\n')));
}

void StatsViewer::reset_stats_view()
{
    initialize_viewer();
    const int index = tabWidget->currentIndex();
    WarningList warnings;
    CreateStatsInputFiles inputFiles(m_con);
    CreateStatsLevelLists levelLists(m_con);
    CreateStatsCoverage coverage(m_con);
    CreateStatsRange range(m_con);
    CreateStatsTypes types(m_con);
    CreateStatsHeadwords headwords(m_con);
    for (Notifier *builder : { static_cast<Notifier *>(&inputFiles), static_cast<Notifier *>(&levelLists),
             static_cast<Notifier *>(&coverage), static_cast<Notifier *>(&range), static_cast<Notifier *>(&types),
             static_cast<Notifier *>(&headwords) })
        warnings.listen(*builder);
    inputFiles.create_input_file_stats_table();
    levelLists.create_level_list_stats_table();
    coverage.create_coverage_stats_table();
    range.create_range_stats_table();
    types.create_input_types_table();
    headwords.create_input_headwords_table();
    finish_update(index, warnings.texts);
}

void StatsViewer::create_tabs(std::optional<int> index)
{
    if (!m_db.isValid() || !m_db.isOpen())
        return;
    const int keep = index.value_or(tabWidget->currentIndex());
    forgetTabs();
    for (int i = 0; i < statsTables().size(); ++i)
        create_tab(i);
    tabWidget->setCurrentIndex(std::clamp(keep, 0, tabWidget->count() - 1));
    Q_EMIT tablesRebuilt();
}

void StatsViewer::addPage(QWidget *page, const QString &label, WidgetViewCopyContents *view)
{
    m_pages.append({ page, view });
    tabWidget->addTab(page, label);
}

WidgetViewCopyContents *StatsViewer::viewOfTab(int index) const
{
    if (index < 0)
        return nullptr;
    if (index < table_views.size())
        return table_views.at(index);
    QWidget *page = tabWidget->widget(index);
    for (const Page &extra : m_pages) {
        if (extra.widget == page)
            return extra.view;
    }
    return nullptr;
}

void StatsViewer::create_tab(int index)
{
    const StatsTableInfo &info = statsTables().at(index);
    auto *model = new QSqlTableModel(this, m_db);
    model->setTable(info.table);
    model->setEditStrategy(QSqlTableModel::OnManualSubmit);
    model->select();
    // Every row, so that sorting, filtering, copying and exporting see the whole table.
    while (model->canFetchMore())
        model->fetchMore();
    for (int c = 0; c < model->columnCount(); ++c)
        model->setHeaderData(
            c, Qt::Horizontal, statsHeaderLabel(info.table, model->record().fieldName(c)), Qt::DisplayRole);

    auto *proxy = new StatsSortFilterProxy(model);
    proxy->setSourceModel(model);
    proxy->setFilterKeyColumn(kFilters[index].column);
    proxy->setFilterCaseSensitivity(Qt::CaseSensitive);

    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *filterRow = new QHBoxLayout;
    auto *label = new QLabel(QString::fromLatin1(kFilters[index].label), page);
    auto *filter = new QLineEdit(page);
    filter->setObjectName(QStringLiteral("lineEditFilter"));
    filterRow->addWidget(label);
    filterRow->addWidget(filter);
    layout->addLayout(filterRow);
    connect(filter, &QLineEdit::textChanged, proxy, &QSortFilterProxyModel::setFilterFixedString);

    auto *view = new WidgetViewCopyContents(page);
    view->setObjectName(QStringLiteral("tableView"));
    view->setModel(proxy);
    // No sort until the user clicks a header: rows first come in row_id order.
    view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    view->resizeColumnsToContents();
    view->setColumnHidden(0, true);
    layout->addWidget(view);

    // The tables come first; added pages stay after them.
    tabWidget->insertTab(index, page, info.tabLabel);
    m_models << model;
    m_proxies << proxy;
    table_views << view;
}

void StatsViewer::forgetTabs()
{
    const qsizetype tables = table_views.size();
    for (WidgetViewCopyContents *view : std::as_const(table_views))
        view->setModel(nullptr);
    qDeleteAll(m_models); // the proxies are their children
    m_models.clear();
    m_proxies.clear();
    table_views.clear();
    for (qsizetype i = 0; tabWidget && i < tables && tabWidget->count() > 0; ++i) {
        QWidget *page = tabWidget->widget(0);
        tabWidget->removeTab(0);
        page->deleteLater();
    }
}

void StatsViewer::refresh_qt_connection()
{
    forgetTabs();
    if (!m_db.isValid()) {
        createConnection();
        return;
    }
    if (m_db.isOpen())
        m_db.close();
    m_db.setDatabaseName(Settings::DB_PATH);
    if (!openAndConfigure())
        showConnectionError();
}

bool StatsViewer::createConnection()
{
    m_db = QSqlDatabase::contains(m_connectionName)
        ? QSqlDatabase::database(m_connectionName, false)
        : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_db.setDatabaseName(Settings::DB_PATH);
    if (m_db.isOpen() || openAndConfigure())
        return true;
    showConnectionError();
    return false;
}

bool StatsViewer::openAndConfigure()
{
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!m_db.open()) {
        m_error = m_db.lastError().databaseText();
        return false;
    }
    // The store's pragmas; a file SQLite cannot use fails here rather than at open.
    QSqlQuery query(m_db);
    if (!query.exec(StoreConnection::journalModeStatement(currentPlatform()))
        || !query.exec(QStringLiteral("PRAGMA synchronous=NORMAL"))) {
        m_error = query.lastError().databaseText();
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
    m_db = QSqlDatabase();
    QWidget::closeEvent(event);
}

} // namespace tallymere
