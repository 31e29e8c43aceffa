#pragma once

#include "core/Notifier.h"
#include "core/Result.h"
#include "lists/ListReadError.h"
#include "profiling/CreateProfileTable.h"
#include "store/FileIdAllocator.h"
#include "store/StoreConnection.h"

#include <QStringList>

#include <optional>

namespace tallymere
{

// The operations the file profiler view reaches on the interface thread, each
// run by a manager made on the main connection for the call.
class DBManager : public Notifier
{
    Q_OBJECT
public:
    explicit DBManager(StoreConnection &connection, QObject *parent = nullptr);

    Result<std::optional<int>> get_item_level(const QString &word);
    Result<std::optional<int>> get_out_list_id();
    Result<ItemStats> get_item_stats(const QString &path, const QString &word);
    Status add_file_to_db_profile_table(const FileId &fileId, const QString &text);
    Result<QStringList> get_level_list_types();
    // Rebuilds level_lists; gives the list files that could not be read.
    Result<ListReadErrors> create_level_lists_table();
    // Deletes the profile rows of "viewer_inline_data", then its registry rows.
    Status remove_viewer_inline_data();
    // The registry id of the path, registering it when it is not registered yet.
    Result<FileId> get_user_file_id(const QString &path);

private:
    StoreConnection &m_connection;
};

} // namespace tallymere
