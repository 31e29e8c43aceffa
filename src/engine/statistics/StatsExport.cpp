/*
 * Writes the statistics tables out, either as tab-separated files or as one workbook. Each table
 * comes from the in-memory FrequencyTables when kept holds it, and otherwise is read through a
 * StatsTableCursor over the store. The TSV export stages every file in an OutputSet and commits
 * the set only when every file was written. The workbook export checks the width of each kept
 * table before it opens any cursor.
 */
#include "statistics/StatsExport.h"

#include "formats/OutputSet.h"
#include "formats/TableFormats.h"
#include "statistics/StatsTables.h"

#include <QDir>

#include <memory>
#include <vector>

namespace tallymere
{

ListReadErrors export_stats_tsv(StoreConnection &connection, const QString &folder, const FrequencyTables &kept)
{
    ListReadErrors failures;
    // The files replace the old ones as one set, only once all are written.
    OutputSet set(folder);
    const Status opened = set.open();
    QStringList names;
    for (const StatsTableInfo &info : statsTables()) {
        const QString name = info.table + QStringLiteral(".tsv");
        const QString path = set.targetPath(name);
        // When the set could not be opened, each table still gets its own failure under the path
        // it would have had, and nothing is written.
        if (!opened.ok()) {
            failures.append({ path, QStringLiteral("The file could not be written: ") + opened.error() });
            continue;
        }
        if (const FrequencyTable *table = kept.find(info.table)) {
            if (const Status status = writeTsvLines(set.stagedPath(name), table->tsvLines()); !status.ok())
                failures.append({ path, QStringLiteral("The file could not be written: ") + status.error() });
            // The name is added even after a failed write; that failure already keeps the commit
            // below from running.
            names.append(name);
            continue;
        }
        auto cursor = StatsTableCursor::open(connection, info.table);
        if (!cursor.ok()) {
            failures.append({ path, cursor.error() });
            continue;
        }
        // A failed read of the store comes back as the cursor's own error; any
        // other failure is the file's.
        const Status status = writeTsvFile(set.stagedPath(name), cursor.value()->source());
        if (!status.ok())
            failures.append({ path,
                cursor.value()->error().isEmpty() ? QStringLiteral("The file could not be written: ") + status.error()
                                                  : status.error() });
        names.append(name);
    }
    // A single failure keeps the whole staged set out of the folder.
    if (!failures.isEmpty())
        return failures;
    if (const Status committed = set.commit(names); !committed.ok())
        failures.append({ folder, QStringLiteral("The files could not be put in place: ") + committed.error() });
    return failures;
}

Status export_stats_workbook(
    StoreConnection &connection, const QString &path, const FrequencyTables &kept, int maxColumns)
{
    // A table wider than a sheet refuses the workbook before any work.
    for (const StatsTableInfo &info : statsTables()) {
        const FrequencyTable *table = kept.find(info.table);
        if (!table)
            continue;
        const qsizetype columns = table->header().size() - 1; // without row_id
        // The message works out how many texts would fit: columns minus the table's text count
        // gives its fixed columns. With 3 fixed columns, 120 texts and maxColumns 100, columns is
        // 123 and at most 97 texts fit.
        if (columns > maxColumns)
            return Status::failure(
                QStringLiteral("The workbook was not written: the table \"%1\" has a column for each of its %2 "
                               "texts, %3 columns in all, more than the %4 a sheet holds (at most %5 texts). "
                               "The tab-separated files hold it.")
                    .arg(info.tabLabel)
                    .arg(table->columns())
                    .arg(columns)
                    .arg(maxColumns)
                    .arg(maxColumns - (columns - table->columns())));
    }
    // The vector keeps each opened cursor alive until writeWorkbook has run, since the sheets are
    // given their sources. The first cursor that fails to open ends the export with its error,
    // before anything is written.
    std::vector<std::unique_ptr<StatsTableCursor>> cursors;
    QList<WorkbookSheet> sheets;
    for (const StatsTableInfo &info : statsTables()) {
        if (const FrequencyTable *table = kept.find(info.table)) {
            sheets.append({ info.tabLabel, table->source() });
            continue;
        }
        auto cursor = StatsTableCursor::open(connection, info.table);
        if (!cursor.ok())
            return Status::failure(cursor.error());
        cursors.push_back(std::move(cursor).value());
        sheets.append({ info.tabLabel, cursors.back()->source() });
    }
    return writeWorkbook(path, sheets);
}

} // namespace tallymere
