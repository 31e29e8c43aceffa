#include "statistics/StatsExport.h"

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
    for (const StatsTableInfo &info : statsTables()) {
        const QString path = QDir(folder).filePath(info.table + QStringLiteral(".tsv"));
        auto cursor = StatsTableCursor::open(connection, info.table);
        Status status = cursor.ok() ? writeTsvFile(path, cursor.value()->source()) : Status::failure(cursor.error());
        if (status.ok() && !cursor.value()->error().isEmpty())
            status = Status::failure(cursor.value()->error());
        if (!status.ok())
            failures.append({ path, status.error() });
    }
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
    const Status written = writeWorkbook(path, sheets);
    if (!written.ok())
        return written;
    for (const auto &cursor : cursors) {
        if (!cursor->error().isEmpty())
            return Status::failure(cursor->error());
    }
    return {};
}

} // namespace tallymere
