/*
 * Describes each statistics table once and reads any of them back as cell text. statsTables()
 * keeps one static record per table, and findStatsTable looks a record up by name.
 * StatsTableCursor::open checks the name against those records, prepares a query over the table
 * ordered by row_id and makes the header labels from its column names. next() hands out the header
 * first, then one formatted row per step, and keeps any store error in m_error. readStatsTable
 * drains a cursor into a list, while source() wraps the cursor for the table formats.
 */
#include "statistics/StatsTables.h"

#include "statistics/CreateStatsCoverage.h"
#include "statistics/CreateStatsHeadwords.h"
#include "statistics/CreateStatsInputFiles.h"
#include "statistics/CreateStatsLevelLists.h"
#include "statistics/CreateStatsRange.h"
#include "statistics/CreateStatsTypes.h"
#include "text/CellText.h"

namespace tallymere
{

namespace
{
// Built once for each builder type, so that each record can hold a plain function pointer that
// makes its builder over the connection it is given.
template <typename Builder> std::unique_ptr<StatsBuilder> makeBuilder(StoreConnection &connection)
{
    return std::make_unique<Builder>(connection);
}
} // namespace

const QList<StatsTableInfo> &statsTables()
{
    // Made on the first call and kept for the whole run, so the pointers findStatsTable returns
    // stay valid; the order of the records is both the tab order and the order the builders run
    // in.
    static const QList<StatsTableInfo> tables {
        {
            .table = QStringLiteral("stats_input_files"),
            .tabLabel = QStringLiteral("Input File Stats"),
            .shortTabLabel = QStringLiteral("Input Files"),
            .filterLabel = QStringLiteral("Filter (level):"),
            .filterColumn = 1,
            .makeBuilder = &makeBuilder<CreateStatsInputFiles>,
        },
        {
            .table = QStringLiteral("stats_level_lists"),
            .tabLabel = QStringLiteral("Level List Stats"),
            .shortTabLabel = QStringLiteral("Level Lists"),
            .filterLabel = QStringLiteral("Filter (level):"),
            .filterColumn = 2,
            .makeBuilder = &makeBuilder<CreateStatsLevelLists>,
        },
        {
            .table = QStringLiteral("stats_coverage"),
            .tabLabel = QStringLiteral("Coverage Stats"),
            .shortTabLabel = QStringLiteral("Coverage"),
            .filterLabel = QStringLiteral("Filter (level):"),
            .filterColumn = 2,
            .percentHeaders = true,
            .makeBuilder = &makeBuilder<CreateStatsCoverage>,
        },
        {
            .table = QStringLiteral("stats_range"),
            .tabLabel = QStringLiteral("Range Stats"),
            .shortTabLabel = QStringLiteral("Range"),
            .filterLabel = QStringLiteral("Filter (range):"),
            .filterColumn = 1,
            .makeBuilder = &makeBuilder<CreateStatsRange>,
        },
        {
            .table = QStringLiteral("stats_types"),
            .tabLabel = QStringLiteral("Input File Type Stats"),
            .shortTabLabel = QStringLiteral("Types"),
            .filterLabel = QStringLiteral("Filter (level):"),
            .filterColumn = 2,
            .makeBuilder = &makeBuilder<CreateStatsTypes>,
        },
        {
            .table = QStringLiteral("stats_headwords"),
            .tabLabel = QStringLiteral("Input File Headword Stats"),
            .shortTabLabel = QStringLiteral("Headwords"),
            .filterLabel = QStringLiteral("Filter (level):"),
            .filterColumn = 1,
            .makeBuilder = &makeBuilder<CreateStatsHeadwords>,
        },
    };
    return tables;
}

// Compares the exact table name against each record in turn; any name not listed gives null.
const StatsTableInfo *findStatsTable(const QString &table)
{
    for (const StatsTableInfo &info : statsTables()) {
        if (info.table == table)
            return &info;
    }
    return nullptr;
}

// With percentHeaders set, a column named "tokens_per" is labelled "tokens_%", and every "_per" in
// the name is replaced; without it, the name is used as it is.
QString StatsTableInfo::headerLabel(const QString &column) const
{
    return percentHeaders ? QString(column).replace(QStringLiteral("_per"), QStringLiteral("_%")) : column;
}

StatsTableCursor::StatsTableCursor(std::unique_ptr<SQLite::Statement> statement, QStringList header)
    : m_statement(std::move(statement))
    , m_header(std::move(header))
{
}

StatsTableCursor::~StatsTableCursor() = default;

Result<std::unique_ptr<StatsTableCursor>> StatsTableCursor::open(StoreConnection &connection, const QString &table)
{
    // The lookup runs first, so only a listed table name reaches the query text, which is built by
    // joining strings.
    const StatsTableInfo *info = findStatsTable(table);
    if (!info)
        return Result<std::unique_ptr<StatsTableCursor>>::failure(QStringLiteral("no such table: ") + table);
    try {
        auto statement = std::make_unique<SQLite::Statement>(
            connection.db(), "SELECT * FROM " + table.toStdString() + " ORDER BY row_id");
        QStringList header;
        // The labels follow the prepared statement's columns, so row_id and any column the table
        // holds get a header.
        for (int i = 0; i < statement->getColumnCount(); ++i)
            header.append(info->headerLabel(QString::fromUtf8(statement->getColumnName(i))));
        return std::unique_ptr<StatsTableCursor>(new StatsTableCursor(std::move(statement), header));
    } catch (const std::exception &e) {
        return Result<std::unique_ptr<StatsTableCursor>>::failure(
            QStringLiteral("The store could not be read: ") + storeErrorText(e));
    }
}

bool StatsTableCursor::next(QStringList &row)
{
    // The first call returns the header without stepping the statement; only later calls read
    // rows.
    if (!m_headerGiven) {
        m_headerGiven = true;
        row = m_header;
        return true;
    }
    try {
        // Stepping past the last row returns false and leaves m_error empty, which is how a caller
        // tells the end from a failure.
        if (!m_statement->executeStep())
            return false;
        row.clear();
        for (int i = 0; i < m_statement->getColumnCount(); ++i)
            row.append(CellText::formatValue(StoreConnection::columnValue(m_statement->getColumn(i))));
        return true;
    } catch (const std::exception &e) {
        // The error is kept rather than thrown so that next() can simply return false; callers
        // must check error() once the loop ends.
        m_error = QStringLiteral("The store could not be read: ") + storeErrorText(e);
        return false;
    }
}

RowSource StatsTableCursor::source()
{
    // Both lambdas capture this, so the source must not outlive the cursor.
    return RowSource([this](QStringList &row) { return next(row); }, [this] { return m_error; });
}

Result<TextRows> readStatsTable(StoreConnection &connection, const QString &table)
{
    auto cursor = StatsTableCursor::open(connection, table);
    if (!cursor.ok())
        return Result<TextRows>::failure(cursor.error());
    TextRows rows;
    QStringList row;
    while (cursor.value()->next(row))
        rows.append(row);
    // An empty error means the loop stopped after the last row; otherwise the rows already read
    // are dropped and only the error is returned.
    if (!cursor.value()->error().isEmpty())
        return Result<TextRows>::failure(cursor.value()->error());
    return rows;
}

} // namespace tallymere
