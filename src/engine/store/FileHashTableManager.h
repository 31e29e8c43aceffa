#pragma once

#include "core/Notifier.h"
#include "core/Result.h"
#include "store/FileIdAllocator.h"
#include "store/StoreConnection.h"

#include <QStringList>

#include <optional>

namespace tallymere
{

// The file registry: table file_ids, one row per registered text.
class FileHashTableManager : public Notifier
{
    Q_OBJECT
public:
    explicit FileHashTableManager(StoreConnection &connection, QObject *parent = nullptr);

    // Drops file_ids when it exists and creates it empty.
    Status initialize_table();
    // Recreates file_ids and registers every path of TARGET_FILES_PATHS in order;
    // gives the map from path to id.
    Result<QMap<QString, FileId>> start();
    // Inserts one row for the path; does not look for an existing row.
    Result<FileId> add_value_to_db(const QString &path);
    // The id of the first row with this path; absent when there is none or on a store error.
    std::optional<FileId> get_existing_file_id(const QString &path);
    // The id of the path, registering it when it is not registered yet: the one
    // place where a text gets its id.
    Result<FileId> find_or_add_file_id(const QString &path);
    // The same lookup, framed by progress 0, time taken and finished.
    std::optional<FileId> get_file_id(const QString &path);
    // Each registered text's file_path and file_id, in registration order.
    Result<Rows> get_file_file_id_pairs();
    // The same rows in the order of the input file table: byte (code-point)
    // order of the path, registration order among equal paths. Every table
    // with a column per text numbers its columns in this order.
    Result<Rows> filesByPath();
    // Deletes the rows of every registered path in turn; unregistered paths are skipped.
    Status delete_entries(const QStringList &paths);

private:
    StoreConnection &m_connection;
};

} // namespace tallymere
