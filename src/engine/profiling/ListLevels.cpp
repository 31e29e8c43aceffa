/*
 * Loads level_lists once into a hash keyed by the ASCII-folded type. Words are then matched by
 * lower-casing them to UTF-8 and folding them the same way, so a look-up runs no query. Rows are
 * read in rowid order and each insert replaces an earlier row with the same key, so the last row
 * of a key decides.
 */
#include "profiling/ListLevels.h"

#include "text/AsciiFold.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace tallymere
{

void ListLevels::readMatches(SQLite::Database &database, QHash<QByteArray, ListMatch> &matches)
{
    // Because insert replaces, the order decides the winner. Rows "Run" with list_id 2 and later
    // "run" with list_id 5 fold to one key with level 5.
    SQLite::Statement lists(database, "SELECT type, pos, headword, list_id FROM level_lists ORDER BY rowid");
    while (lists.executeStep()) {
        const SQLite::Column type = lists.getColumn(0);
        const SQLite::Column headword = lists.getColumn(2);
        ListMatch match;
        // A NULL pos leaves hasPos false and pos empty; any other value is kept as its text in
        // UTF-8.
        const QVariant pos = StoreConnection::columnValue(lists.getColumn(1));
        match.hasPos = !pos.isNull();
        if (match.hasPos)
            match.pos = pos.toString().toUtf8();
        // The column's byte count is used, so the headword is copied as stored.
        match.headword = QByteArray(headword.getText(), headword.getBytes());
        match.level = lists.getColumn(3).getInt64();
        QByteArray key;
        AsciiFold::foldInto(QByteArray(type.getText(), type.getBytes()), key);
        matches.insert(key, match);
    }
}

void ListLevels::matchKey(Utf8Writer &writer, QStringView token, QByteArray &lower, QByteArray &key)
{
    writer.encodeLower(token, lower);
    AsciiFold::foldInto(lower, key);
}

Result<ListLevels> ListLevels::read(StoreConnection &connection)
{
    ListLevels levels;
    try {
        readMatches(connection.db(), levels.m_matches);
    } catch (const std::exception &e) {
        return Result<ListLevels>::failure(storeErrorText(e));
    }
    return levels;
}

const ListMatch *ListLevels::match(QStringView word) const
{
    // Reused buffers: a look-up runs for every word of a simpler-words search.
    thread_local Utf8Writer writer;
    thread_local QByteArray lower, key;
    matchKey(writer, word, lower, key);
    const auto found = m_matches.constFind(key);
    return found == m_matches.constEnd() ? nullptr : &found.value();
}

std::optional<qint64> ListLevels::level(QStringView word) const
{
    // The level is the list_id column of the matched row.
    if (const ListMatch *found = match(word))
        return found->level;
    return std::nullopt;
}

} // namespace tallymere
