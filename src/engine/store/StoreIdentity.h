#pragma once

#include "core/Result.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace SQLite
{
class Database;
}

namespace tallymere
{

// Tells a store of this program from any other SQLite database, so that a
// store path that names another program's file never has its tables
// dropped. A store carries a fixed mark in the database header
// (PRAGMA application_id).
class StoreIdentity
{
public:
    // "TLYM" in ASCII.
    static constexpr std::int32_t kApplicationId = 0x544C594D;

    // Accepts the database and marks it when it is a store already, is empty
    // (a new file), or is a store written before stores were marked: every
    // one of its objects is a table of the store with the store's columns.
    // Refuses any other database, unchanged, with a message that says what
    // the file seems to be (its mark, a few of its tables).
    static Status claim(SQLite::Database &db, const QString &path);

    // Whether tables with these names and columns (per table, in the same
    // order) can only be a store of this program.
    static bool isOwnTableSet(const QStringList &tables, const QList<QStringList> &columns);
};

} // namespace tallymere
