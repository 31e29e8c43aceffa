#include "statistics/StatsTables.h"

#include "text/CellText.h"

namespace tallymere
{

const QList<StatsTableInfo> &statsTables()
{
    static const QList<StatsTableInfo> tables {
        { QStringLiteral("stats_input_files"), QStringLiteral("Input File Stats") },
        { QStringLiteral("stats_level_lists"), QStringLiteral("Level List Stats") },
        { QStringLiteral("stats_coverage"), QStringLiteral("Coverage Stats") },
        { QStringLiteral("stats_range"), QStringLiteral("Range Stats") },
        { QStringLiteral("stats_types"), QStringLiteral("Input File Type Stats") },
        { QStringLiteral("stats_headwords"), QStringLiteral("Input File Headword Stats") },
    };
    return tables;
}

QString statsHeaderLabel(const QString &table, const QString &column)
{
    if (table == QLatin1String("stats_coverage"))
        return QString(column).replace(QStringLiteral("_per"), QStringLiteral("_%"));
    return column;
}

StatsTableCursor::StatsTableCursor(std::unique_ptr<SQLite::Statement> statement, QStringList header)
    : m_statement(std::move(statement))
    , m_header(std::move(header))
{
}

StatsTableCursor::~StatsTableCursor() = default;

Result<std::unique_ptr<StatsTableCursor>> StatsTableCursor::open(StoreConnection &connection, const QString &table)
{
    bool known = false;
    for (const StatsTableInfo &info : statsTables())
        known = known || info.table == table;
    if (!known)
        return Result<std::unique_ptr<StatsTableCursor>>::failure(QStringLiteral("no such table: ") + table);
    try {
        auto statement = std::make_unique<SQLite::Statement>(
            connection.db(), "SELECT * FROM " + table.toStdString() + " ORDER BY row_id");
        QStringList header;
        for (int i = 0; i < statement->getColumnCount(); ++i)
            header.append(statsHeaderLabel(table, QString::fromUtf8(statement->getColumnName(i))));
        return std::unique_ptr<StatsTableCursor>(new StatsTableCursor(std::move(statement), header));
    } catch (const std::exception &e) {
        return Result<std::unique_ptr<StatsTableCursor>>::failure(
            QStringLiteral("The store could not be read: ") + storeErrorText(e));
    }
}

bool StatsTableCursor::next(QStringList &row)
{
    if (!m_headerGiven) {
        m_headerGiven = true;
        row = m_header;
        return true;
    }
    try {
        if (!m_statement->executeStep())
            return false;
        row.clear();
        for (int i = 0; i < m_statement->getColumnCount(); ++i)
            row.append(CellText::formatValue(StoreConnection::columnValue(m_statement->getColumn(i))));
        return true;
    } catch (const std::exception &e) {
        m_error = QStringLiteral("The store could not be read: ") + storeErrorText(e);
        return false;
    }
}

RowSource StatsTableCursor::source()
{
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
    if (!cursor.value()->error().isEmpty())
        return Result<TextRows>::failure(cursor.value()->error());
    return rows;
}

} // namespace tallymere
