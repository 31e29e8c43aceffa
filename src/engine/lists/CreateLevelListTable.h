#pragma once

#include "core/Notifier.h"
#include "core/Result.h"
#include "lists/ListReadError.h"
#include "store/StoreConnection.h"

#include <QStringList>

#include <optional>

namespace tallymere
{

// The level list table level_lists: one row per word form of every loaded list,
// the ignore word set stored last as the list n.
class CreateLevelListTable : public Notifier
{
    Q_OBJECT
public:
    explicit CreateLevelListTable(StoreConnection &connection, QObject *parent = nullptr);

    // The two lines of the warning shown when level or master lists cannot be read.
    static QString readErrorMessage()
    {
        return QStringLiteral("The following list files could not be read.\nSee the error report below.");
    }

    // Rebuilds level_lists from LEVEL_LISTS, MASTER_LIST, IGNORE_CASE and
    // IGNORE_LIST in one transaction. A level list or master list that cannot be
    // read (or is not valid UTF-8) adds nothing and is given back in the list of
    // read errors; the rebuild goes on. Fails only on a store error, which keeps
    // the old table.
    Result<ListReadErrors> start();

    // The type of every row, ignore list included, in table order.
    Result<QStringList> get_level_list_types();

    // One row per family (list_id, list_name, list_path, headword, members joined by tabs),
    // in ascending list_id and then headword code point order; absent when the
    // table is empty.
    Result<std::optional<Rows>> get_level_list_groups();

private:
    StoreConnection &m_connection;
};

} // namespace tallymere
