/*
 * Forwards each call of the file profiler view to a manager built on the shared connection for
 * that call alone, so DBManager keeps no state but the connection. Profile queries go to
 * CreateProfileTable, level lists to CreateLevelListTable, the out-of-list level to
 * CreateLevelColorsTable, registration to FileHashTableManager, and removal of the inline text to
 * forget_texts.
 */
#include "profiling/DBManager.h"

#include "lists/CreateLevelListTable.h"
#include "profiling/ForgetTexts.h"
#include "store/CreateLevelColorsTable.h"
#include "store/FileHashTableManager.h"

namespace tallymere
{

DBManager::DBManager(StoreConnection &connection, QObject *parent)
    : Notifier(parent)
    , m_connection(connection)
{
}

Result<std::optional<int>> DBManager::get_item_level(const QString &word)
{
    return CreateProfileTable(m_connection).get_item_level(word);
}

Result<std::optional<int>> DBManager::get_out_list_id()
{
    return CreateLevelColorsTable(m_connection).get_out_list_id();
}

Result<ItemStats> DBManager::get_item_stats(const QString &path, const QString &word)
{
    return CreateProfileTable(m_connection).get_item_stats(path, word);
}

Status DBManager::add_file_to_db_profile_table(const FileId &fileId, const QString &text)
{
    // The manager lives only for this call and setRoute is never called on it, so the text is
    // always profiled by the default in-memory route.
    return CreateProfileTable(m_connection).add_file_to_db_profile_table(fileId, text);
}

Result<QStringList> DBManager::get_level_list_types()
{
    return CreateLevelListTable(m_connection).get_level_list_types();
}

Result<ListReadErrors> DBManager::create_level_lists_table()
{
    return CreateLevelListTable(m_connection).start();
}

Status DBManager::remove_viewer_inline_data()
{
    return forget_texts(m_connection, { FileIdAllocator::inlinePath() });
}

Result<FileId> DBManager::get_user_file_id(const QString &path)
{
    return FileHashTableManager(m_connection).find_or_add_file_id(path);
}

} // namespace tallymere
