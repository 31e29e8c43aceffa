/*
 * Runs the table builders in dependency order and gathers their outcomes in one BaseTablesReport.
 * Each helper writes its builder's error into report.storeError and returns whether the builder
 * succeeded. The public rebuilds chain the helpers with &&, so the first store error stops the
 * chain and remains the reported error. Reading the ignore words cannot fail on the store, so it
 * never stops a chain.
 */
#include "profiling/BaseTables.h"

#include "lists/CreateIgnoreList.h"
#include "lists/CreateLevelListTable.h"
#include "profiling/CreateProfileTable.h"
#include "store/CreateLevelColorsTable.h"
#include "store/FileHashTableManager.h"

namespace tallymere
{

namespace
{
bool levelColors(StoreConnection &connection, BaseTablesReport &report)
{
    const Status status = CreateLevelColorsTable(connection).start();
    report.storeError = status.error();
    return status.ok();
}

bool registry(StoreConnection &connection, BaseTablesReport &report)
{
    const auto status = FileHashTableManager(connection).start();
    report.storeError = status.error();
    return status.ok();
}

void ignoreWords(BaseTablesReport &report)
{
    // Builds the ignore set in Settings. level_lists stores that set as its last list, so this
    // must run before levelLists whenever both run.
    report.ignoreListErrors = CreateIgnoreList().create_ignore_list();
}

bool levelLists(StoreConnection &connection, BaseTablesReport &report)
{
    const Result<ListReadErrors> status = CreateLevelListTable(connection).start();
    if (!status.ok()) {
        report.storeError = status.error();
        return false;
    }
    report.levelListErrors = status.value();
    return true;
}

bool emptyProfile(StoreConnection &connection, BaseTablesReport &report)
{
    const Status status = CreateProfileTable(connection).initialize_table();
    report.storeError = status.error();
    return status.ok();
}
} // namespace

namespace BaseTables
{

BaseTablesReport rebuild_all(StoreConnection &connection)
{
    BaseTablesReport report;
    // level_colors must have rows before emptyProfile runs, because the profile takes its default
    // level from it. If the colours or the registry fail, nothing after them runs.
    if (!levelColors(connection, report) || !registry(connection, report))
        return report;
    ignoreWords(report);
    if (levelLists(connection, report))
        emptyProfile(connection, report);
    return report;
}

BaseTablesReport rebuild_level_tables(StoreConnection &connection)
{
    BaseTablesReport report;
    // profile takes its default level from level_colors, so the colours come first.
    if (levelLists(connection, report) && levelColors(connection, report))
        emptyProfile(connection, report);
    return report;
}

BaseTablesReport rebuild_ignore_words(StoreConnection &connection)
{
    BaseTablesReport report;
    ignoreWords(report);
    levelLists(connection, report);
    return report;
}

BaseTablesReport rebuild_ignore_set()
{
    BaseTablesReport report;
    ignoreWords(report);
    return report;
}

BaseTablesReport rebuild_level_colors(StoreConnection &connection)
{
    BaseTablesReport report;
    levelColors(connection, report);
    return report;
}

} // namespace BaseTables

} // namespace tallymere
