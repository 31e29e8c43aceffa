#include "statistics/StatsExport.h"

#include "formats/OutputSet.h"
#include "formats/TableFormats.h"
#include "statistics/StatsTables.h"

#include <QDir>

#include <memory>
#include <vector>

namespace tallymere
{

ListReadErrors export_stats_tsv(StoreConnection &connection, const QString &folder)
{
    ListReadErrors failures;
    // The six files replace the old ones as one set, only once all are written.
    OutputSet set(folder);
    const Status opened = set.open();
    QStringList names;
    for (const StatsTableInfo &info : statsTables()) {
        const QString name = info.table + QStringLiteral(".tsv");
        const QString path = set.targetPath(name);
        if (!opened.ok()) {
            failures.append({ path, QStringLiteral("The file could not be written: ") + opened.error() });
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
    if (!failures.isEmpty())
        return failures;
    if (const Status committed = set.commit(names); !committed.ok())
        failures.append({ folder, QStringLiteral("The files could not be put in place: ") + committed.error() });
    return failures;
}

Status export_stats_workbook(StoreConnection &connection, const QString &path)
{
    std::vector<std::unique_ptr<StatsTableCursor>> cursors;
    QList<WorkbookSheet> sheets;
    for (const StatsTableInfo &info : statsTables()) {
        auto cursor = StatsTableCursor::open(connection, info.table);
        if (!cursor.ok())
            return Status::failure(cursor.error());
        cursors.push_back(std::move(cursor).value());
        sheets.append({ info.tabLabel, cursors.back()->source() });
    }
    return writeWorkbook(path, sheets);
}

} // namespace tallymere
