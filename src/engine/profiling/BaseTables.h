#pragma once

#include "lists/ListReadError.h"
#include "store/StoreConnection.h"

#include <QString>

namespace tallymere
{

// What a rebuild of the base tables met: the ignore list file and the level or
// master lists that could not be read (the rebuild goes on without them), and
// the store error that stopped it, if any. Each front end shows these its own way.
struct BaseTablesReport {
    ListReadErrors ignoreListErrors;
    ListReadErrors levelListErrors;
    QString storeError;

    bool ok() const { return storeError.isEmpty(); }
};

// The rebuilds of the store's base tables from the settings (LEVEL_LISTS,
// level_color_pairs, TARGET_FILES_PATHS, the ignore and master lists, IGNORE_CASE),
// each in the order the tables depend on one another. A store error stops the
// rebuild at that table; the tables before it stay rebuilt.
namespace BaseTables
{

// Start-up: level colours, file registry, ignore word set, level lists, empty profile table.
BaseTablesReport rebuild_all(StoreConnection &connection);

// After the reference lists, the ignore list file or the master list change:
// level lists, level colours, empty profile table.
BaseTablesReport rebuild_level_tables(StoreConnection &connection);

// After the extra ignore words change: ignore word set, then level lists.
BaseTablesReport rebuild_ignore_words(StoreConnection &connection);

// The ignore word set alone (it lives in the settings, not in the store), as
// the ignore list file changes before the level tables are rebuilt.
BaseTablesReport rebuild_ignore_set();

// After a colour or the highlight changes: level colours only.
BaseTablesReport rebuild_level_colors(StoreConnection &connection);

} // namespace BaseTables

} // namespace tallymere
