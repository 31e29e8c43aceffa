/*
 * Builds and queries the profile table: one row per token position of each registered text, keyed
 * by file_id. profileText serves every add method. It makes sure the table exists and builds a
 * Tokenizer from the token definition. Then, in one immediate transaction, it has ProfileRowWriter
 * write and tag the text's rows, optionally gathering the tagged text and a CoverageCounter. When
 * the writer took the in-memory route those results are handed back; otherwise the add methods
 * read them from the store. The other methods delete a text's rows and count its tokens, levels
 * and words by query.
 */
#include "profiling/CreateProfileTable.h"

#include "config/Settings.h"
#include "core/RebuildCounter.h"
#include "profiling/CoverageCounter.h"
#include "profiling/GetFileProfile.h"
#include "profiling/ProfileRowWriter.h"
#include "store/FileHashTableManager.h"
#include "store/OutOfListLevel.h"
#include "text/Tokenizer.h"

#include <SQLiteCpp/Transaction.h>

namespace tallymere
{

namespace
{
// The word column of the per-text queries.
QString wordColumn(bool ignoreCase)
{
    // Picks the column words are matched and grouped by; an ignoreCase of true picks token_lc.
    return ignoreCase ? QStringLiteral("token_lc") : QStringLiteral("token");
}

QString wordColumn()
{
    return wordColumn(Settings::IGNORE_CASE);
}

bool tableExists(StoreConnection &connection, const char *name)
{
    // The table name is bound, not spliced into the SQL. executeStep is true exactly when
    // sqlite_master has a matching table row.
    SQLite::Statement query(connection.db(), "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
    query.bind(1, name);
    return query.executeStep();
}

// Drops and creates profile, its level defaulting to the largest level of
// level_colors. Runs inside the caller's transaction.
void createProfileTable(StoreConnection &connection)
{
    const Result<std::optional<int>> outList = OutOfListLevel::read(connection);
    // Errors are thrown rather than returned, so the caller's catch reports them and its
    // transaction rolls back. An empty level_colors has no level to use as the default.
    if (!outList.ok())
        throw std::runtime_error(outList.error().toStdString());
    if (!outList.value())
        throw std::runtime_error("the level colour table level_colors has no rows");
    const int outListLevel = *outList.value();
    connection.db().exec("DROP TABLE IF EXISTS profile");
    // SQLite accepts no bound parameters in CREATE TABLE, so the default level is written into the
    // statement text.
    connection.db().exec("CREATE TABLE profile (token TEXT NOT NULL, token_lc TEXT NOT NULL, pos TEXT, headword TEXT, "
                         "file_id INTEGER NOT NULL, file_offset INTEGER NOT NULL, level INTEGER DEFAULT "
        + std::to_string(outListLevel) + ", token_ws TEXT NOT NULL)");
}
// Deletes the rows of one text, in the caller's transaction.
void deleteRowsOf(StoreConnection &connection, const FileId &fileId)
{
    SQLite::Statement remove(connection.db(), "DELETE FROM profile WHERE file_id = ?");
    StoreConnection::bind(remove, 1, fileId);
    remove.exec();
}

// The number of tokens of a text: its rows after the one at offset 0.
Result<QVariant> tokenTotal(StoreConnection &connection, const FileId &id)
{
    return connection.scalar(
        QStringLiteral("SELECT COUNT(*) FROM profile WHERE file_id = ? AND file_offset <> 0"), { id });
}
} // namespace

CreateProfileTable::CreateProfileTable(StoreConnection &connection, QObject *parent)
    : Notifier(parent)
    , m_connection(connection)
{
}

Status CreateProfileTable::initialize_table()
{
    beginOperation();
    RebuildCounter::add(RebuildCounter::Rebuild::Profile);
    Status status;
    try {
        // On success every text's rows are gone. On failure the rollback keeps the old table and
        // its rows.
        SQLite::Transaction transaction(m_connection.db(), SQLite::TransactionBehavior::IMMEDIATE);
        createProfileTable(m_connection);
        transaction.commit();
    } catch (const std::exception &e) {
        status = Status::failure(storeErrorText(e));
    }
    endOperation();
    return status;
}

Status CreateProfileTable::add_file_to_db_profile_table(const FileId &fileId, const QString &text)
{
    return add_file_to_db_profile_table(fileId, text, Settings::TOKEN_DEFINITION);
}

Status CreateProfileTable::add_file_to_db_profile_table(
    const FileId &fileId, const QString &text, const QString &tokenDefinition)
{
    // With null outputs nothing is gathered, and which route was taken is ignored; only a failure
    // matters.
    const auto profiled = profileText(fileId, text, tokenDefinition, nullptr, nullptr);
    if (!profiled.ok())
        return Status::failure(profiled.error());
    return {};
}

Result<TaggedText> CreateProfileTable::add_file_and_get_tagged_text(
    const FileId &fileId, const QString &text, const QString &tokenDefinition)
{
    TaggedText tagged;
    const auto profiled = profileText(fileId, text, tokenDefinition, &tagged, nullptr);
    if (!profiled.ok())
        return Result<TaggedText>::failure(profiled.error());
    // True means the writer filled tagged in memory. Otherwise the rows are read back from the
    // store after the commit.
    if (profiled.value())
        return tagged;
    return GetFileProfile::tagged_text(m_connection, fileId);
}

Result<StoredProfile> CreateProfileTable::add_file_and_get_profile(const FileId &fileId, const QString &text,
    const QString &tokenDefinition, bool ignoreCase, const std::function<void(const StoredProfile &)> &whenTagged)
{
    StoredProfile stored;
    CoverageCounter counter(ignoreCase);
    const auto profiled = profileText(fileId, text, tokenDefinition, &stored.taggedText, &counter, whenTagged);
    if (!profiled.ok())
        return Result<StoredProfile>::failure(profiled.error());
    // Without the in-memory route the counter stays empty, so the tagged text and the coverage are
    // both queried from the committed rows.
    if (profiled.value()) {
        stored.coverage = counter.stats();
        return stored;
    }
    Result<TaggedText> tagged = GetFileProfile::tagged_text(m_connection, fileId);
    if (!tagged.ok())
        return Result<StoredProfile>::failure(tagged.error());
    Result<CoverageStats> coverage = get_coverage_stats(fileId, ignoreCase);
    if (!coverage.ok())
        return Result<StoredProfile>::failure(coverage.error());
    return StoredProfile { std::move(tagged).value(), std::move(coverage).value() };
}

Result<bool> CreateProfileTable::profileText(const FileId &fileId, const QString &text, const QString &tokenDefinition,
    TaggedText *taggedText, CoverageCounter *coverage, const std::function<void(const StoredProfile &)> &whenTagged)
{
    using Outcome = Result<bool>;
    try {
        // This transaction commits on its own, so the table exists even when the tokenizer or the
        // profiling below fails.
        SQLite::Transaction transaction(m_connection.db(), SQLite::TransactionBehavior::IMMEDIATE);
        if (!tableExists(m_connection, "profile"))
            createProfileTable(m_connection);
        transaction.commit();
    } catch (const std::exception &e) {
        return Outcome::failure(storeErrorText(e));
    }
    // Passed to the writer, which decides when the earlier rows are deleted inside the main
    // transaction.
    const auto removeEarlierRows = [this, &fileId] { deleteRowsOf(m_connection, fileId); };

    const Result<Tokenizer> tokenizer = Tokenizer::create(tokenDefinition);
    if (!tokenizer.ok()) {
        // A bad token definition still clears the text's earlier rows, just as a failed run does
        // below.
        removeEarlierRowsAlone(fileId);
        return Outcome::failure(tokenizer.error());
    }

    // The text's earlier rows, its new rows and their tagging form one
    // transaction, so that other connections never see the text's rows
    // untagged, and the tagging reads one state of level_lists (and, in memory,
    // of level_colors). The in-memory route removes the earlier rows once the
    // text is tagged and handed out, so that they are shown sooner.
    try {
        SQLite::Transaction transaction(m_connection.db(), SQLite::TransactionBehavior::IMMEDIATE);
        TaggedText rows;
        // When no coverage is asked for, this counter is never passed on, so its flag does not
        // matter.
        CoverageCounter counted(coverage ? coverage->ignoreCase() : true);
        ProfileRowWriter::Tagged tagged;
        if (whenTagged) {
            // whenTagged receives a StoredProfile built from the rows and the counter's stats as
            // they stand when the writer calls it, which is before the commit below.
            tagged = [&whenTagged](const TaggedText &rowsTagged, const CoverageCounter &coverageTagged) {
                whenTagged(StoredProfile { rowsTagged, coverageTagged.stats() });
            };
        }
        // storeRows returns true when it took the in-memory route. Only then are rows and counted
        // moved to the caller's outputs.
        const bool inMemory
            = ProfileRowWriter::storeRows(m_connection, fileId, text, tokenizer.value(), m_route == Route::InMemory,
                taggedText ? &rows : nullptr, coverage ? &counted : nullptr, tagged, removeEarlierRows);
        // If commit throws, control jumps to the catch and the outputs are never written, so the
        // caller sees no partial result.
        transaction.commit();
        // What was gathered counts only once the rows are kept.
        if (inMemory && taggedText)
            *taggedText = std::move(rows);
        if (inMemory && coverage)
            *coverage = std::move(counted);
        return inMemory;
    } catch (const std::exception &e) {
        // A text that could not be profiled keeps no rows, not even its earlier ones.
        removeEarlierRowsAlone(fileId);
        return Outcome::failure(storeErrorText(e));
    }
}

void CreateProfileTable::removeEarlierRowsAlone(const FileId &fileId)
{
    try {
        SQLite::Transaction transaction(m_connection.db(), SQLite::TransactionBehavior::IMMEDIATE);
        deleteRowsOf(m_connection, fileId);
        transaction.commit();
    } catch (const std::exception &) {
        // The failure of the run itself is what is reported.
    }
}

Status CreateProfileTable::delete_entries(const QStringList &paths)
{
    beginOperation();
    Status status;
    FileHashTableManager registry(m_connection);
    for (const QString &path : paths) {
        // Paths the registry does not know have no rows and are skipped.
        const auto id = registry.get_existing_file_id(path);
        if (!id)
            continue;
        try {
            // Each text is deleted in its own transaction. The loop stops at the first store
            // error, and texts deleted before it stay deleted.
            SQLite::Transaction transaction(m_connection.db(), SQLite::TransactionBehavior::IMMEDIATE);
            deleteRowsOf(m_connection, *id);
            transaction.commit();
        } catch (const std::exception &e) {
            status = Status::failure(storeErrorText(e));
            break;
        }
    }
    endOperation();
    return status;
}

Result<CoverageStats> CreateProfileTable::get_coverage_stats(const QString &path)
{
    return get_coverage_stats(path, Settings::IGNORE_CASE);
}

Result<CoverageStats> CreateProfileTable::get_coverage_stats(const QString &path, bool ignoreCase)
{
    Q_EMIT signalProgress(0);
    const auto id = FileHashTableManager(m_connection).get_existing_file_id(path);
    // An unregistered path gives empty stats, not a failure.
    if (!id)
        return CoverageStats();
    return get_coverage_stats(*id, ignoreCase);
}

Result<CoverageStats> CreateProfileTable::get_coverage_stats(const FileId &fileId, bool ignoreCase)
{
    CoverageStats stats;
    const auto total = tokenTotal(m_connection, fileId);
    if (!total.ok())
        return Result<CoverageStats>::failure(total.error());
    const double tokens = static_cast<double>(total->toLongLong());
    // A text with no tokens has no level shares, which keeps the division from running with a zero
    // total.
    if (tokens > 0) {
        const auto levels = m_connection.rows(
            QStringLiteral("SELECT level, COUNT(*) AS n FROM profile WHERE file_id = ? AND file_offset <> 0 "
                           "GROUP BY level ORDER BY level"),
            { fileId });
        if (!levels.ok())
            return Result<CoverageStats>::failure(levels.error());
        for (const Row &row : *levels) {
            const double count = static_cast<double>(row.value(QStringLiteral("n")).toLongLong());
            // Example: 4 tokens with 3 of them at level 2 gives coverage[2] = 75.0.
            stats.coverage.insert(row.value(QStringLiteral("level")).toInt(), count / tokens * 100.0);
        }
    }

    const QString column = wordColumn(ignoreCase);
    // Grouped and ordered by level and word, so the rows take the same shape and order that
    // CoverageCounter::stats builds in memory.
    const auto words = m_connection.rows(
        QStringLiteral("SELECT level, %1 AS token, COUNT(*) AS token_count FROM profile "
                       "WHERE file_id = ? AND file_offset <> 0 GROUP BY level, %1 ORDER BY level, %1")
            .arg(column),
        { fileId });
    if (!words.ok())
        return Result<CoverageStats>::failure(words.error());
    stats.rows = *words;
    return stats;
}

Result<ItemStats> CreateProfileTable::get_item_stats(const QString &path, const QString &word)
{
    ItemStats stats;
    const auto id = FileHashTableManager(m_connection).get_existing_file_id(path);
    // An unknown path gives the default ItemStats rather than a failure.
    if (!id)
        return stats;
    const auto total = tokenTotal(m_connection, *id);
    if (!total.ok())
        return Result<ItemStats>::failure(total.error());
    stats.token_total = total->toLongLong();

    const QString column = wordColumn();
    // The word is compared with the column chosen by the current IGNORE_CASE, so it must be passed
    // in the form stored in that column.
    const auto count = m_connection.scalar(
        QStringLiteral("SELECT COUNT(*) FROM profile WHERE file_id = ? AND %1 = ?").arg(column), { *id, word });
    if (!count.ok())
        return Result<ItemStats>::failure(count.error());
    stats.word_count = count->toLongLong();
    if (stats.word_count > 0) {
        // Queried only when the word occurs. The level comes from one matching row, and a NULL
        // level leaves stats.level unset.
        const auto level = m_connection.scalar(
            QStringLiteral("SELECT level FROM profile WHERE file_id = ? AND %1 = ? LIMIT 1").arg(column),
            { *id, word });
        if (!level.ok())
            return Result<ItemStats>::failure(level.error());
        if (!level->isNull())
            stats.level = level->toInt();
    }
    return stats;
}

Result<std::optional<int>> CreateProfileTable::get_item_level(const QString &word)
{
    // Searches every text and takes the earliest stored row holding the word; a NULL result gives
    // no level.
    const auto level = m_connection.scalar(
        QStringLiteral("SELECT level FROM profile WHERE %1 = ? ORDER BY rowid LIMIT 1").arg(wordColumn()), { word });
    if (!level.ok())
        return Result<std::optional<int>>::failure(level.error());
    if (level->isNull())
        return std::optional<int>();
    return std::optional<int>(level->toInt());
}

} // namespace tallymere
