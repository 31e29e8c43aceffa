#pragma once

#include "core/Result.h"
#include "lists/ListReadError.h"
#include "statistics/ShardPlan.h"
#include "store/StoreConnection.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tallymere
{

// What a partial file says of itself: the shard that made it, the size of the
// whole target list and what its tables were made with.
struct StatsPartialHeader {
    QString path {};
    int shard = 0;
    int shards = 0;
    // The texts of the whole target list, and the shard's own: from first up
    // to, not including, end (ShardPlan).
    qint64 total = 0;
    qint64 first = 0;
    qint64 end = 0;
    // A hash of the paths of the whole target list, in order.
    QString textsIdentity {};
    // Hashes of the level lists as the store holds them, in order, and of the
    // settings that change a table: the token definition, the case rule, the
    // ignore words and the out-of-list level.
    QString listsIdentity {};
    QString settingsIdentity {};
    // The names of the level lists, in order, for messages.
    QString listNames {};
};

// A partial file: one shard's share of the statistics of a corpus, a small
// SQLite file of its own kind (PRAGMA application_id "TLYP"). It holds the
// shard's texts with their index in the whole list and their path (and the
// error of each one that could not be read), the registry rows of the texts,
// each text's rows of profile counted (one entry per distinct token, headword,
// level and part of speech, in the order the text first holds them, packed
// into one value per text), and the
// level list and level colour tables the texts were tagged with: all the
// statistics builders read, and no text.
class StatsPartial
{
public:
    // "TLYP" in ASCII.
    static constexpr std::int32_t kApplicationId = 0x544C5950;
    static constexpr int kFormatVersion = 1;

    // Writes the partial of a shard whose texts (paths, the shard's part of the
    // whole list in order) were profiled into the store; unreadable holds the
    // texts that could not be read. The file is written beside path and renamed
    // over it only when whole.
    static Status write(StoreConnection &store, const StatsPartialHeader &header, const QStringList &paths,
        const ListReadErrors &unreadable, const QString &path);

    // Opens a partial, checks that it is one (its mark, its format, that SQLite
    // finds it whole) and reads its header.
    static Result<StatsPartialHeader> read(const QString &path);

    // The identities the store and the settings give now (see StatsPartialHeader).
    static QString listsIdentity(StoreConnection &store);
    static QString settingsIdentity(StoreConnection &store, const QString &tokenDefinition);
    static QString listNames(StoreConnection &store);
    static QString textsIdentity(const QStringList &paths);

    // The tables the builders read besides profile and the registry, copied whole.
    static const QStringList &copiedTables();

    // A text's counted rows, packed: for each, the id of its group (token,
    // headword, level, part of speech) and the number of rows of profile it
    // stands for, each an unsigned LEB128 number.
    static void packCount(std::string &packed, std::int64_t group, std::int64_t rows);
    // Hands every (group, rows) of packed to take, in order; false when packed
    // is cut short or holds a number out of range.
    static bool unpackCounts(
        std::string_view packed, const std::function<void(std::int64_t group, std::int64_t rows)> &take);
};

} // namespace tallymere
