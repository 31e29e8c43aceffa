#pragma once

#include "core/Result.h"
#include "profiling/ProfileRowCache.h"
#include "statistics/TextPreparationPool.h"
#include "store/FileIdAllocator.h"
#include "store/StoreConnection.h"
#include "text/Tokenizer.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_set>

namespace tallymere
{

// Profiles the target texts of one statistics update on one connection. Each
// text is stored and tagged as tag_text stores it (its id registered, its
// earlier rows deleted in one transaction, its new rows stored and tagged in
// another), but the ids holding rows are read once instead of passing over
// profile for every text: the earlier rows of an id that holds none are not
// looked for. A change committed by another connection is seen through the
// store's data version, and the ids are read again. What every text's
// tagging reads (the level lists) and the statements it prepares are kept
// from one text to the next (ProfileRowCache), and so are the registered ids
// of the paths.
class TargetTextProfiler
{
public:
    TargetTextProfiler(StoreConnection &connection, const QString &tokenDefinition);

    // Profiles the text under the path; gives the error tag_text would give,
    // empty on success.
    QString profile(const QString &path, const QString &text);
    // The same for a text read (and tagged, where it could be) ahead; its
    // tagging is used when it was made with the tables the store holds now.
    QString profile(const QString &path, PreparedText &prepared);

    // The tables texts are tagged with ahead of their storing, as the store
    // holds them now; null when no text can be (the tables cannot tag in
    // memory, profile does not exist yet, the definition does not compile).
    std::shared_ptr<const TaggingTables> taggingTables();

private:
    // The earlier rows of the id removed, in the caller's transaction; false
    // when profile does not exist yet (tag_text then creates it).
    bool removeEarlierRows(std::int64_t id);
    // Stores and tags the rows of the text in one transaction.
    void storeRows(const FileId &id, const QString &text, PreparedText *prepared);
    QString profileText(const QString &path, const QString &text, PreparedText *prepared);
    // The registered id of the path, registering it when it has none, as
    // FileHashTableManager::find_or_add_file_id gives it.
    Result<FileId> fileIdOf(const QString &path);

    StoreConnection &m_connection;
    QString m_tokenDefinition;
    Result<Tokenizer> m_tokenizer;
    // The whole-number ids holding rows in profile, as of m_dataVersion.
    std::optional<std::unordered_set<std::int64_t>> m_idsWithRows;
    std::int64_t m_dataVersion = 0;
    ProfileRowCache m_rowCache;
    // The first registered id of each path, as of m_registryVersion.
    std::optional<QHash<QString, FileId>> m_registered;
    std::int64_t m_registryVersion = 0;
};

} // namespace tallymere
