#include "profiling/ProfileRowWriter.h"

#include "profiling/CoverageCounter.h"
#include "profiling/ListLevels.h"
#include "profiling/ProfileRowCache.h"
#include "profiling/RawStatement.h"
#include "profiling/RowTagger.h"
#include "profiling/Utf8Writer.h"

#include "text/Tokenizer.h"

#include <QHash>
#include <QScopeGuard>
#include <QStringView>

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

namespace tallymere
{

namespace
{
// The most rows of one multi-row insert; fewer where the store allows fewer
// parameters in a statement. Each row binds kRowValues parameters.
constexpr int kMostBatchRows = 256;
constexpr int kRowValues = 6;

// Texts from this many characters on are tagged on a thread of their own while
// their rows are written; below it, starting the thread costs more than it saves.
constexpr qsizetype kConcurrentCharacters = 100'000;

// Starts bringing what address points at into the cache, if the compiler can.
inline void prefetch(const void *address)
{
#if defined(__GNUC__)
    __builtin_prefetch(address);
#else
    Q_UNUSED(address);
#endif
}

// A text the tokenizer gave up on is not stored in part: the error undoes the
// caller's transaction like a store error.
void throwIfFailed(const Status &tokenized)
{
    if (!tokenized.ok())
        throw std::runtime_error(tokenized.error().toStdString());
}

// Reads what tagging needs; false when the tables are in a state the in-memory
// route does not reproduce.
bool readTaggingTables(SQLite::Database &database, TaggingTables &tables)
{
    // The default level of the table, which untagged rows take.
    {
        SQLite::Statement columns(database, "SELECT dflt_value FROM pragma_table_info('profile') WHERE name = 'level'");
        if (!columns.executeStep() || columns.getColumn(0).isNull())
            return false;
        bool whole = false;
        tables.defaultLevel = QString::fromUtf8(columns.getColumn(0).getText()).toLongLong(&whole);
        if (!whole)
            return false;
    }

    // The tags of each level, as indexes into the tagged text's pairs of tags;
    // a level with two rows would give two entries per row.
    {
        SQLite::Statement colors(database, "SELECT level, pre_tag, post_tag FROM level_colors");
        while (colors.executeStep()) {
            const qint64 level = colors.getColumn(0).getInt64();
            if (tables.tags.contains(level))
                return false;
            tables.tags.insert(level, static_cast<qint32>(tables.tagPairs.size()));
            tables.tagPairs.append(TaggedTextTags {
                QString::fromUtf8(colors.getColumn(1).getText()), QString::fromUtf8(colors.getColumn(2).getText()) });
        }
    }

    // The last stored row of each NOCASE key decides.
    ListLevels::readMatches(database, tables.matches);
    return true;
}

// Writes the rows of the tagger, as they become available, under the id; gives
// the rows the store refused, in row order.
std::vector<RowTagger::Refused> writeRows(
    SQLite::Database &database, const FileId &fileId, const QString &text, RowTagger &tagger, ProfileRowCache &cache)
{
    sqlite3 *db = database.getHandle();
    // Rows go in by batches of one multi-row insert: full batches, then the
    // rest in batches of falling powers of two, so that a short text too goes
    // in by a few statements. A batch that the store refuses goes in again row
    // by row, so that only the faulty rows are skipped. ?1 is the id and ?2 the
    // offset of the batch's first row, the same in every row of a batch; each
    // row binds six values of its own.
    const int batchRows
        = std::clamp((sqlite3_limit(db, SQLITE_LIMIT_VARIABLE_NUMBER, -1) - 2) / kRowValues, 1, kMostBatchRows);
    const auto insertOf = [](int rows) {
        const auto rowValues = [](int k) {
            const int first = 3 + k * kRowValues;
            return QByteArray("(?%1,?%2,?%3,?%4,?1,?2+%5,?%6,?%7)")
                .replace("%1", QByteArray::number(first))
                .replace("%2", QByteArray::number(first + 1))
                .replace("%3", QByteArray::number(first + 2))
                .replace("%4", QByteArray::number(first + 3))
                .replace("%5", QByteArray::number(k))
                .replace("%6", QByteArray::number(first + 4))
                .replace("%7", QByteArray::number(first + 5))
                .toStdString();
        };
        std::string sql = "INSERT INTO profile (token, token_lc, pos, headword, file_id, file_offset, level, "
                          "token_ws) VALUES ";
        for (int k = 0; k < rows; ++k) {
            if (k > 0)
                sql += ',';
            sql += rowValues(k);
        }
        return sql;
    };
    const auto statementOf = [&](int rows) -> RawStatement & {
        RawStatement &statement = cache.statement(rows, insertOf);
        // The id is the same in every row: bound once per text.
        statement.bindId(1, fileId);
        return statement;
    };
    // The statements of this text, each bound to its id on first use.
    std::map<int, RawStatement *> bound;
    const auto insertOfRows = [&](int rows) -> RawStatement & {
        RawStatement *&statement = bound[rows];
        if (!statement)
            statement = &statementOf(rows);
        return *statement;
    };

    // The text after each token of a batch, in UTF-8, in one buffer bound without a copy.
    Utf8Writer writer;
    std::string following;
    following.reserve(static_cast<size_t>(batchRows) * 16);
    std::vector<size_t> followingStart(static_cast<size_t>(batchRows) + 1);
    // Binds row i, the k-th of the batch, as the slot-th row of the statement.
    const auto bindRow = [&](RawStatement &statement, qsizetype i, int k, int slot) {
        const RowTagger::TokenValues &token = *tagger.rowToStore(i).values;
        const int base = 3 + slot * kRowValues;
        statement.bindText(base, token.token, token.tokenSize);
        statement.bindText(base + 1, token.lower, token.lowerSize);
        if (token.pos)
            statement.bindText(base + 2, token.pos, token.posSize);
        else
            statement.bindNull(base + 2);
        statement.bindText(base + 3, token.headword, token.headwordSize);
        statement.bindInt(base + 4, i == 0 ? -1 : token.level);
        statement.bindText(base + 5, following.data() + followingStart[k],
            static_cast<int>(followingStart[k + 1] - followingStart[k]));
    };
    std::vector<RowTagger::Refused> refused;
    for (qsizetype first = 0;; first += batchRows) {
        const int count
            = static_cast<int>(std::min<qsizetype>(batchRows, tagger.waitForRows(first + batchRows) - first));
        if (count <= 0)
            break;
        following.clear();
        for (int k = 0; k < count; ++k) {
            const RowTagger::RowToStore &row = tagger.rowToStore(first + k);
            // The batch's values are fetched while the text between tokens is
            // encoded, rather than one by one as they are bound.
            prefetch(row.values);
            followingStart[k] = following.size();
            writer.append(QStringView(text).mid(row.followingBegin, row.followingEnd - row.followingBegin), following);
        }
        followingStart[count] = following.size();
        for (int start = 0; start < count;) {
            int rows = batchRows;
            while (rows > count - start)
                rows /= 2;
            if (rows > 1) {
                RawStatement &batch = insertOfRows(rows);
                batch.bindInt(2, first + start);
                for (int k = 0; k < rows; ++k)
                    bindRow(batch, first + start + k, start + k, k);
                if (batch.stored(batch.step())) {
                    start += rows;
                    continue;
                }
            }
            RawStatement &single = insertOfRows(1);
            for (int k = start; k < start + rows; ++k) {
                single.bindInt(2, first + k);
                bindRow(single, first + k, k, 0);
                if (!single.stored(single.step()))
                    refused.push_back(RowTagger::Refused { first + k, tagger.rowToStore(first + k).values->index });
            }
            start += rows;
        }
    }
    return refused;
}

} // namespace

const char *ProfileRowWriter::tagStatement()
{
    // The window keeps, among the level_lists rows that are equal under NOCASE,
    // only the one stored last, so each token meets at most one row.
    return "UPDATE profile SET pos = m.pos, headword = m.headword, level = m.list_id "
           "FROM (SELECT type, pos, headword, list_id FROM "
           "(SELECT type, pos, headword, list_id, "
           "ROW_NUMBER() OVER (PARTITION BY type COLLATE NOCASE ORDER BY rowid DESC) AS rank_from_last "
           "FROM level_lists) WHERE rank_from_last = 1) AS m "
           "WHERE profile.file_id = ?1 AND profile.token_lc = m.type COLLATE NOCASE";
}

void ProfileRowWriter::insertRows(
    StoreConnection &connection, const FileId &fileId, const QString &text, const Tokenizer &tokenizer)
{
    sqlite3 *db = connection.db().getHandle();
    RawStatement insert(db,
        "INSERT INTO profile (token, token_lc, headword, file_id, file_offset, token_ws) "
        "VALUES (?1, ?2, ?2, ?3, ?4, ?5)");
    insert.bindId(3, fileId);

    Utf8Writer writer;
    QByteArray token, lower, following;
    qsizetype offset = 0;
    const Status tokenized = tokenizer.forEachPiece(text, [&](const TokenPiece &piece) {
        writer.encode(piece.token, token);
        writer.encodeLower(piece.token, lower);
        writer.encode(piece.token_ws, following);
        insert.bindText(1, token);
        insert.bindText(2, lower);
        insert.bindInt(4, offset);
        insert.bindText(5, following);
        insert.stored(insert.step());
        ++offset;
    });
    throwIfFailed(tokenized);
}

void ProfileRowWriter::tagRows(StoreConnection &connection, const FileId &fileId)
{
    SQLite::Statement tag(connection.db(), tagStatement());
    StoreConnection::bind(tag, 1, fileId);
    tag.exec();
    SQLite::Statement start(connection.db(), "UPDATE profile SET level = -1 WHERE file_id = ?1 AND file_offset = 0");
    StoreConnection::bind(start, 1, fileId);
    start.exec();
}

bool ProfileRowWriter::insertTaggedRows(StoreConnection &connection, const FileId &fileId, const QString &text,
    const Tokenizer &tokenizer, TaggedText *taggedText, CoverageCounter *coverage, const Tagged &whenTagged,
    const std::function<void()> &beforeWriting, ProfileRowCache *cache)
{
    SQLite::Database &database = connection.db();
    // Without a cache of the caller's, one for this text alone.
    std::optional<ProfileRowCache> ownCache;
    if (!cache)
        cache = &ownCache.emplace(connection);
    const TaggingTables *cachedTables
        = cache->tables([&database](TaggingTables &read) { return readTaggingTables(database, read); });
    if (!cachedTables)
        return false;
    const TaggingTables &tables = *cachedTables;

    // The text is tagged on a thread of its own while its rows are written
    // here, unless what the rows give is to be handed out before any is
    // written, the text is too short to gain from it, or the machine has a
    // single core for both.
    RowTagger tagger(tables, text);
    const bool shown = whenTagged && taggedText && coverage;
    std::thread tagging;
    // However the writing ends, the tagging ends before the tagger goes.
    const auto joinTagging = qScopeGuard([&] {
        tagger.stop();
        if (tagging.joinable())
            tagging.join();
    });
    if (!shown && text.size() >= kConcurrentCharacters && std::thread::hardware_concurrency() > 1) {
        try {
            tagging = std::thread([&tagger, &tokenizer] { tagger.tag(tokenizer); });
        } catch (const std::system_error &) {
            // No thread to be had: tag first, then write.
        }
    }
    if (!tagging.joinable()) {
        tagger.tag(tokenizer);
        tagger.throwIfEnded();
    }

    // What the rows give if the store keeps them all, before any is written.
    TaggedText whole;
    CoverageCounter wholeCoverage(coverage ? coverage->ignoreCase() : true);
    if (shown) {
        tagger.gather({}, whole, wholeCoverage);
        whenTagged(whole, wholeCoverage);
    }

    if (beforeWriting)
        beforeWriting();

    const std::vector<RowTagger::Refused> refused = writeRows(database, fileId, text, tagger, *cache);
    // A text the tokenizer gave up on is not stored in part: the error undoes
    // the caller's transaction like a store error.
    if (tagging.joinable()) {
        tagging.join();
        tagger.throwIfEnded();
    }

    if (!taggedText && !coverage)
        return true;
    if (shown && refused.empty()) {
        *taggedText = std::move(whole);
        *coverage = std::move(wholeCoverage);
        return true;
    }
    TaggedText kept;
    CoverageCounter keptCoverage(coverage ? coverage->ignoreCase() : true);
    tagger.gather(refused, kept, keptCoverage);
    if (shown)
        whenTagged(kept, keptCoverage);
    if (taggedText)
        *taggedText = std::move(kept);
    if (coverage)
        *coverage = std::move(keptCoverage);
    return true;
}

std::shared_ptr<const TaggingTables> ProfileRowWriter::taggingTables(
    StoreConnection &connection, ProfileRowCache &cache)
{
    SQLite::Database &database = connection.db();
    return cache.sharedTables([&database](TaggingTables &read) { return readTaggingTables(database, read); });
}

bool ProfileRowWriter::insertPreparedRows(StoreConnection &connection, const FileId &fileId, const QString &text,
    RowTagger &tagger, const TaggingTables *taggedWith, ProfileRowCache &cache)
{
    if (!taggedWith || taggingTables(connection, cache).get() != taggedWith)
        return false;
    tagger.throwIfEnded();
    writeRows(connection.db(), fileId, text, tagger, cache);
    return true;
}

bool ProfileRowWriter::storeRows(StoreConnection &connection, const FileId &fileId, const QString &text,
    const Tokenizer &tokenizer, bool inMemory, TaggedText *taggedText, CoverageCounter *coverage,
    const Tagged &whenTagged, const std::function<void()> &beforeWriting, ProfileRowCache *cache)
{
    if (inMemory
        && insertTaggedRows(
            connection, fileId, text, tokenizer, taggedText, coverage, whenTagged, beforeWriting, cache))
        return true;
    if (beforeWriting)
        beforeWriting();
    insertRows(connection, fileId, text, tokenizer);
    tagRows(connection, fileId);
    return false;
}

} // namespace tallymere
