#include "statistics/TargetTextProfiler.h"

#include "profiling/ProfileRowWriter.h"
#include "profiling/ProfileText.h"
#include "store/FileHashTableManager.h"

#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <sqlite3.h>

namespace tallymere
{

TargetTextProfiler::TargetTextProfiler(StoreConnection &connection, const QString &tokenDefinition)
    : m_connection(connection)
    , m_tokenDefinition(tokenDefinition)
    , m_tokenizer(Tokenizer::create(tokenDefinition))
{
}

QString TargetTextProfiler::profile(const QString &path, const QString &text)
{
    ProfileRequest request;
    request.path = path;
    request.text = text;
    request.tokenDefinition = m_tokenDefinition;
    // A text id (the editor's own text) or a definition that does not compile
    // takes the single-text route, with its own messages and order of steps.
    if (!m_tokenizer.ok() || path == FileIdAllocator::inlinePath())
        return tag_text(m_connection, request).error();

    const Result<FileId> id = FileHashTableManager(m_connection).find_or_add_file_id(path);
    if (!id.ok())
        return id.error();
    if (id->typeId() == QMetaType::QString)
        return tag_text(m_connection, request).error();
    const std::int64_t number = id->toLongLong();
    try {
        SQLite::Transaction transaction(m_connection.db(), SQLite::TransactionBehavior::IMMEDIATE);
        const bool profileExists = removeEarlierRows(number);
        transaction.commit();
        if (!profileExists)
            return tag_text(m_connection, request).error();
    } catch (const std::exception &e) {
        return storeErrorText(e);
    }
    try {
        storeRows(id.value(), text);
    } catch (const std::exception &e) {
        return storeErrorText(e);
    }
    return {};
}

bool TargetTextProfiler::removeEarlierRows(std::int64_t id)
{
    SQLite::Database &db = m_connection.db();
    {
        SQLite::Statement exists(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'profile'");
        if (!exists.executeStep())
            return false;
    }
    SQLite::Statement version(db, "PRAGMA data_version");
    version.executeStep();
    const std::int64_t dataVersion = version.getColumn(0).getInt64();
    if (!m_idsWithRows || dataVersion != m_dataVersion) {
        // Under INTEGER affinity a stored id equal to a whole number is that
        // whole number, so the whole-number values are all that can match.
        std::unordered_set<std::int64_t> ids;
        SQLite::Statement held(db, "SELECT DISTINCT file_id FROM profile");
        while (held.executeStep()) {
            if (held.getColumn(0).getType() == SQLITE_INTEGER)
                ids.insert(held.getColumn(0).getInt64());
        }
        m_idsWithRows = std::move(ids);
        m_dataVersion = dataVersion;
    }
    if (m_idsWithRows->count(id)) {
        SQLite::Statement remove(db, "DELETE FROM profile WHERE file_id = ?");
        remove.bind(1, static_cast<int64_t>(id));
        remove.exec();
        m_idsWithRows->erase(id);
    }
    return true;
}

void TargetTextProfiler::storeRows(const FileId &id, const QString &text)
{
    // As the single-text route does: the rows and their tagging form one
    // transaction, tagged in memory unless the tables are in a state only the
    // set-wise statements reproduce.
    SQLite::Transaction transaction(m_connection.db(), SQLite::TransactionBehavior::IMMEDIATE);
    ProfileRowWriter::storeRows(m_connection, id, text, m_tokenizer.value(), true);
    transaction.commit();
    m_idsWithRows->insert(id.toLongLong());
}

} // namespace tallymere
