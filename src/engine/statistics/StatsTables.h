#pragma once

#include "core/Result.h"
#include "formats/TableFormats.h"
#include "store/StoreConnection.h"

#include <memory>

namespace tallymere
{

class StatsBuilder;

// One statistics table, described once: the update runs its builder, the
// viewer shows it in a tab with a filter, and the exports write it as a file
// and a sheet, all from this record. A new table is one more record in
// statsTables() and one more StatsBuilder.
struct StatsTableInfo {
    QString table; // the store's table, the TSV file's name: stats_coverage
    QString tabLabel; // the viewer's tab and the workbook's sheet: "Coverage Stats"
    QString shortTabLabel; // the viewer's tab when the tab bar is short of room: "Coverage"
    QString filterLabel; // beside the tab's filter box: "Filter (level):"
    int filterColumn = 0; // the column the filter reads, row_id being 0
    bool percentHeaders = false; // "_per" in a column name reads "_%" in its header
    // Makes the table's builder over a connection; the builder builds the table
    // anew or resets it empty (StatsBuilder::build, StatsBuilder::reset).
    std::unique_ptr<StatsBuilder> (*makeBuilder)(StoreConnection &connection) = nullptr;

    // The header label of a column of the table.
    QString headerLabel(const QString &column) const;
};

// The statistics tables in tab order, which is the order their builders run in.
const QList<StatsTableInfo> &statsTables();
// The record of the table named so, or null.
const StatsTableInfo *findStatsTable(const QString &table);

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
