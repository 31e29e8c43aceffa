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
    , m_rowCache(connection)
{
}

Result<FileId> TargetTextProfiler::fileIdOf(const QString &path)
{
    // The registry is read once, and again only when another connection has
    // written since: a registry of thousands of texts is not searched for each.
    try {
        SQLite::Statement version(m_connection.db(), "PRAGMA data_version");
        version.executeStep();
        const std::int64_t dataVersion = version.getColumn(0).getInt64();
        if (!m_registered || dataVersion != m_registryVersion) {
            QHash<QString, FileId> registered;
            SQLite::Statement rows(m_connection.db(), "SELECT file_path, file_id FROM file_ids");
            while (rows.executeStep()) {
                const QVariant pathValue = StoreConnection::columnValue(rows.getColumn(0));
                const QString key = pathValue.toString();
                if (!registered.contains(key))
                    registered.insert(key, StoreConnection::columnValue(rows.getColumn(1)));
            }
            m_registered = std::move(registered);
            m_registryVersion = dataVersion;
        }
    } catch (const std::exception &) {
        // No registry to be read: the single lookup reports what fails.
        m_registered.reset();
        return FileHashTableManager(m_connection).find_or_add_file_id(path);
    }
    if (const auto known = m_registered->constFind(path); known != m_registered->cend())
        return known.value();
    const Result<FileId> added = FileHashTableManager(m_connection).find_or_add_file_id(path);
    if (added.ok())
        m_registered->insert(path, added.value());
    return added;
}

QString TargetTextProfiler::profile(const QString &path, const QString &text)
{
    return profileText(path, text, nullptr);
}

QString TargetTextProfiler::profile(const QString &path, PreparedText &prepared)
{
    return profileText(path, prepared.content.text, &prepared);
}

std::shared_ptr<const TaggingTables> TargetTextProfiler::taggingTables()
{
    if (!m_tokenizer.ok())
        return nullptr;
    try {
        return ProfileRowWriter::taggingTables(m_connection, m_rowCache);
    } catch (const std::exception &) {
        // Unreadable now: the texts are tagged here, as they are stored.
        return nullptr;
    }
}

QString TargetTextProfiler::profileText(const QString &path, const QString &text, PreparedText *prepared)
{
    ProfileRequest request;
    request.path = path;
    request.text = text;
    request.tokenDefinition = m_tokenDefinition;
    // A text id (the editor's own text) or a definition that does not compile
    // takes the single-text route, with its own messages and order of steps.
    // tag_text may register the path under an id of its own: the registry is read again after it.
    const auto singleText = [&] {
        m_registered.reset();
        return tag_text(m_connection, request).error();
    };
    if (!m_tokenizer.ok() || path == FileIdAllocator::inlinePath())
        return singleText();

    const Result<FileId> id = fileIdOf(path);
    if (!id.ok())
        return id.error();
    if (id->typeId() == QMetaType::QString)
        return singleText();
    const std::int64_t number = id->toLongLong();
    try {
        SQLite::Transaction transaction(m_connection.db(), SQLite::TransactionBehavior::IMMEDIATE);
        const bool profileExists = removeEarlierRows(number);
        transaction.commit();
        if (!profileExists)
            return singleText();
    } catch (const std::exception &e) {
        return storeErrorText(e);
    }
    try {
        storeRows(id.value(), text, prepared);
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

void TargetTextProfiler::storeRows(const FileId &id, const QString &text, PreparedText *prepared)
{
    // As the single-text route does: the rows and their tagging form one
    // transaction, tagged in memory unless the tables are in a state only the
    // set-wise statements reproduce.
    SQLite::Transaction transaction(m_connection.db(), SQLite::TransactionBehavior::IMMEDIATE);
    // A text tagged ahead with the tables of now is only written.
    if (!prepared || !prepared->tagger
        || !ProfileRowWriter::insertPreparedRows(
            m_connection, id, text, *prepared->tagger, prepared->tables.get(), m_rowCache))
        ProfileRowWriter::storeRows(
            m_connection, id, text, m_tokenizer.value(), true, nullptr, nullptr, {}, {}, &m_rowCache);
    transaction.commit();
    m_idsWithRows->insert(id.toLongLong());
}

} // namespace tallymere
