#pragma once

#include "core/Result.h"
#include "formats/TableFormats.h"
#include "store/StoreConnection.h"

#include <memory>

namespace tallymere
{

// One statistics table as the viewer and the exports know it.
struct StatsTableInfo {
    QString table; // stats_coverage
    QString tabLabel; // "Coverage Stats"
};

// The six tables in tab order (the order the builders run in).
const QList<StatsTableInfo> &statsTables();

// The header label of a column: "_per" reads "_%" in the coverage table.
QString statsHeaderLabel(const QString &table, const QString &column);

// Reads a statistics table as cell texts: the header labels first (row_id
// included), then every row in row_id order. Rows are read one at a time.
class StatsTableCursor
{
public:
    static Result<std::unique_ptr<StatsTableCursor>> open(StoreConnection &connection, const QString &table);
    ~StatsTableCursor();

    // The next row into row; false at the end or on a store error (see error()).
    bool next(QStringList &row);
    const QString &error() const { return m_error; }

    // A row source over this cursor, for the table formats.
    RowSource source();

private:
    StatsTableCursor(std::unique_ptr<SQLite::Statement> statement, QStringList header);

    std::unique_ptr<SQLite::Statement> m_statement;
    QStringList m_header;
    bool m_headerGiven = false;
    QString m_error;
};

// A whole statistics table as cell texts, header first.
Result<TextRows> readStatsTable(StoreConnection &connection, const QString &table);

} // namespace tallymere
