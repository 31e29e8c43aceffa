/*
 * Keeps file_ids, which maps each text path to its FileId along with registeredFileName(path). Ids
 * come from FileIdAllocator::idFor. start() rebuilds the registry from
 * Settings::TARGET_FILES_PATHS, add_value_to_db appends one row, and find_or_add_file_id looks up
 * the path before appending. Each write runs in its own transaction, and a store exception becomes
 * a failure carrying storeErrorText. Lookups give absent on error instead.
 */
#include "store/FileHashTableManager.h"

#include "config/Settings.h"
#include "core/RebuildCounter.h"

#include <SQLiteCpp/Transaction.h>

namespace tallymere
{

namespace
{
// The table has no key or unique constraint, so one path may hold several rows; the lookups take
// one with LIMIT 1.
const char *const kCreate
    = "CREATE TABLE file_ids (file_id INTEGER NOT NULL, file_name TEXT NOT NULL, file_path TEXT NOT NULL)";
const char *const kInsert = "INSERT INTO file_ids (file_id, file_name, file_path) VALUES (?, ?, ?)";

void insertRow(SQLite::Statement &insert, const QString &path, const FileId &id)
{
    // The statement is reset before rebinding, so one prepared insert serves every row.
    insert.reset();
    StoreConnection::bind(insert, 1, id);
    StoreConnection::bind(insert, 2, registeredFileName(path));
    StoreConnection::bind(insert, 3, path);
    insert.exec();
}
} // namespace

FileHashTableManager::FileHashTableManager(StoreConnection &connection, QObject *parent)
    : Notifier(parent)
    , m_connection(connection)
{
}

Status FileHashTableManager::initialize_table()
{
    beginOperation();
    RebuildCounter::add(RebuildCounter::Rebuild::FileRegistry);
    Status status;
    try {
        SQLite::Transaction transaction(m_connection.db());
        m_connection.db().exec("DROP TABLE IF EXISTS file_ids");
        m_connection.db().exec(kCreate);
        transaction.commit();
    } catch (const std::exception &e) {
        status = Status::failure(storeErrorText(e));
    }
    endOperation();
    return status;
}

Result<QMap<QString, FileId>> FileHashTableManager::start()
{
    beginOperation();
    RebuildCounter::add(RebuildCounter::Rebuild::FileRegistry);
    QMap<QString, FileId> ids;
    QString error;
    try {
        SQLite::Transaction transaction(m_connection.db());
        m_connection.db().exec("DROP TABLE IF EXISTS file_ids");
        m_connection.db().exec(kCreate);
        SQLite::Statement insert(m_connection.db(), kInsert);
        // A path listed twice is inserted twice, but the map keeps one entry for it, the later
        // insert replacing the earlier.
        for (const QString &path : std::as_const(Settings::TARGET_FILES_PATHS)) {
            const FileId id = FileIdAllocator::idFor(path);
            insertRow(insert, path, id);
            ids.insert(path, id);
        }
        transaction.commit();
    } catch (const std::exception &e) {
        // On failure the transaction rolls back, the ids are discarded and endOperation still
        // runs.
        error = storeErrorText(e);
    }
    endOperation();
    if (!error.isEmpty())
        return Result<QMap<QString, FileId>>::failure(error);
    return ids;
}

Result<FileId> FileHashTableManager::add_value_to_db(const QString &path)
{
    // The id is computed before the transaction, so the id returned is the one stored.
    const FileId id = FileIdAllocator::idFor(path);
    try {
        SQLite::Transaction transaction(m_connection.db());
        SQLite::Statement insert(m_connection.db(), kInsert);
        insertRow(insert, path, id);
        transaction.commit();
    } catch (const std::exception &e) {
        return Result<FileId>::failure(storeErrorText(e));
    }
    return id;
}

std::optional<FileId> FileHashTableManager::get_existing_file_id(const QString &path)
{
    const auto rows
        = m_connection.rows(QStringLiteral("SELECT file_id FROM file_ids WHERE file_path = ? LIMIT 1"), { path });
    // A store error and a missing row both read as absent.
    if (!rows.ok() || rows->isEmpty())
        return std::nullopt;
    return rows->first().value(QStringLiteral("file_id"));
}

std::optional<FileId> FileHashTableManager::get_file_id(const QString &path)
{
    beginOperation();
    auto id = get_existing_file_id(path);
    endOperation();
    return id;
}

Result<Rows> FileHashTableManager::get_file_file_id_pairs()
{
    return m_connection.rows(QStringLiteral("SELECT file_path, file_id FROM file_ids"));
}

Result<Rows> FileHashTableManager::filesByPath()
{
    // The store compares text by its bytes, as the input file table's ORDER BY does.
    return m_connection.rows(QStringLiteral("SELECT file_path, file_id FROM file_ids ORDER BY file_path, rowid"));
}

Status FileHashTableManager::delete_entries(const QStringList &paths)
{
    for (const QString &path : paths) {
        // Deletion goes by id, so every row holding that id goes, whatever its path. Each path has
        // its own transaction: a failure stops the loop, and the deletions already made stay
        // committed.
        const auto id = get_existing_file_id(path);
        if (!id)
            continue;
        try {
            SQLite::Transaction transaction(m_connection.db());
            SQLite::Statement remove(m_connection.db(), "DELETE FROM file_ids WHERE file_id = ?");
            StoreConnection::bind(remove, 1, *id);
            remove.exec();
            transaction.commit();
        } catch (const std::exception &e) {
            return Status::failure(storeErrorText(e));
        }
    }
    return {};
}

Result<FileId> FileHashTableManager::find_or_add_file_id(const QString &path)
{
    // The lookup and the insert are separate transactions.
    if (std::optional<FileId> id = get_existing_file_id(path))
        return *id;
    return add_value_to_db(path);
}

} // namespace tallymere
