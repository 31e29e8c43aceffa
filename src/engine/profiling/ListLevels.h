#pragma once

#include "core/Result.h"
#include "profiling/Utf8Writer.h"
#include "store/StoreConnection.h"

#include <QByteArray>
#include <QHash>
#include <QStringView>

#include <optional>

namespace SQLite
{
class Database;
}

namespace tallymere
{

// The level_lists row a token matches, as its profile rows store it.
struct ListMatch {
    bool hasPos = false;
    QByteArray pos; // the column's value as text, in UTF-8
    QByteArray headword;
    qint64 level = 0;
};

// The level of a word as profiling gives it: the level_lists row whose type
// equals the lower-cased word under NOCASE, the last stored one winning, so a
// word form takes the level of its family (the master list's families
// included) as the loaded lists placed it.
class ListLevels
{
public:
    // Reads the deciding row of every NOCASE key of level_lists into matches;
    // throws the store's errors.
    static void readMatches(SQLite::Database &database, QHash<QByteArray, ListMatch> &matches);
    // Sets lower to the UTF-8 of the token lower-cased and key to the NOCASE key
    // that readMatches files it under.
    static void matchKey(Utf8Writer &writer, QStringView token, QByteArray &lower, QByteArray &key);

    // The levels of the store's level_lists; fails with the store's message.
    static Result<ListLevels> read(StoreConnection &connection);

    // The row the word matches, null when it is in no list.
    const ListMatch *match(QStringView word) const;
    // The word's level, none when it is in no list.
    std::optional<qint64> level(QStringView word) const;
    bool isEmpty() const { return m_matches.isEmpty(); }

private:
    QHash<QByteArray, ListMatch> m_matches;
};

} // namespace tallymere
