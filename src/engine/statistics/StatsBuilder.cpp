/*
 * Runs each builder step in one transaction and turns any store error into both a signalWarning
 * and a failed Status; lastRowId gives the row_id from which a fill numbers on.
 */
#include "statistics/StatsBuilder.h"

#include <sqlite3.h>

namespace tallymere
{

StatsBuilder::StatsBuilder(StoreConnection &connection, QObject *parent)
    : Notifier(parent)
    , m_connection(connection)
{
}

QString StatsBuilder::dbErrorWarning(const QString &storeMessage)
{
    return QStringLiteral("Warning (db error): ") + storeMessage;
}

Status StatsBuilder::step(const std::function<void(SQLite::Database &)> &body)
{
    SQLite::Database &db = m_connection.db();
    QString error;
    try {
        db.exec("BEGIN");
        try {
            body(db);
        } catch (const std::exception &e) {
            error = storeErrorText(e);
        }
        // Some errors end the transaction by themselves; commit only what is still open.
        if (sqlite3_get_autocommit(db.getHandle()) == 0) {
            try {
                db.exec("COMMIT");
            } catch (const std::exception &e) {
                // The step's own error is kept over the commit's. ROLLBACK is sent only when the
                // failed COMMIT left the transaction open, and its result is not looked at.
                if (error.isEmpty())
                    error = storeErrorText(e);
                if (sqlite3_get_autocommit(db.getHandle()) == 0)
                    sqlite3_exec(db.getHandle(), "ROLLBACK", nullptr, nullptr, nullptr);
            }
        }
    } catch (const std::exception &e) {
        // A failing BEGIN lands here, and the body never runs.
        error = storeErrorText(e);
    }
    if (error.isEmpty())
        return {};
    Q_EMIT signalWarning(dbErrorWarning(error));
    return Status::failure(error);
}

qint64 StatsBuilder::lastRowId(SQLite::Database &db, const char *table)
{
    // COALESCE turns the NULL that MAX gives on an empty table into 0. The table name is pasted
    // into the statement as it stands.
    SQLite::Statement query(db, std::string("SELECT COALESCE(MAX(row_id), 0) FROM ") + table);
    query.executeStep();
    return query.getColumn(0).getInt64();
}

} // namespace tallymere
