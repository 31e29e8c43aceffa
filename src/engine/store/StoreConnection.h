#pragma once

#include "core/Platform.h"
#include "core/Result.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <memory>

namespace tallymere
{

// A result row: result column name, as the statement names it, to value.
using Row = QVariantMap;
using Rows = QList<Row>;

// One connection to the store, configured as every connection of the
// application is: busy time-out, journal mode by platform, synchronous NORMAL.
// A connection may move between threads but is used by one at a time: it is
// opened without the library's own per-call lock.
class StoreConnection
{
public:
    static constexpr int kBusyTimeoutMs = 5000;

    // Opens (and creates when absent) the store file at path; refuses a
    // database that is not a store of this program (see StoreIdentity).
    static Result<std::unique_ptr<StoreConnection>> open(const QString &path, Platform platform = currentPlatform());

    // The journal mode statement for a platform: WAL on Windows, DELETE elsewhere.
    static QString journalModeStatement(Platform platform);

    // For a store that lives only as long as the run that made it (a file in a
    // temporary folder that no other program opens): no synchronous writes and
    // the rollback journal kept in memory, so that committing a transaction
    // waits for no disk. A transaction still rolls back as before.
    Status makeTemporary();

    SQLite::Database &db() { return *m_db; }
    QString path() const { return m_path; }

    // Runs a statement that returns rows; every row as a map from column name to value.
    Result<Rows> rows(const QString &sql, const QVariantList &binds = {});
    // Runs statements that return no rows.
    Status exec(const QString &sql, const QVariantList &binds = {});
    // The value of the first column of the first row, or null when there is no row.
    Result<QVariant> scalar(const QString &sql, const QVariantList &binds = {});

    static void bind(SQLite::Statement &statement, int index, const QVariant &value);
    static QVariant columnValue(const SQLite::Column &column);
    static Row rowOf(SQLite::Statement &statement);

private:
    StoreConnection(std::unique_ptr<SQLite::Database> db, QString path);

    std::unique_ptr<SQLite::Database> m_db;
    QString m_path;
};

// The message of a store error, as the store gives it.
QString storeErrorText(const std::exception &error);
// Whether a store error's message says that the store cannot grow (its
// disk or folder is full).
bool isStoreFullError(const QString &error);

} // namespace tallymere
