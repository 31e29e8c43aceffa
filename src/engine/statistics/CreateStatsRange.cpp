/*
 * Builds stats_range. Each type is given the number of texts it occurs in, and types are grouped
 * by that number. Each group row gives its number of types and of distinct headwords among them,
 * in ascending range, followed by TOTAL. The one-pass route computes the groups in memory from the
 * shared profile scan; the other route uses a nested SQL query.
 */
#include "statistics/CreateStatsRange.h"

#include "statistics/ProfileScan.h"

#include <map>
#include <unordered_set>
#include <vector>

namespace tallymere
{

// The range rows counted in one pass: each type's number of distinct texts
// and its smallest headword, grouped by range.
void CreateStatsRange::writeRangeRowsInOnePass(SQLite::Database &db)
{
    const std::shared_ptr<ProfileScan> shared = profileScan();
    ProfileScan &scan = *shared;
    std::vector<qint64> ranges;
    std::vector<int> headwords; // the smallest headword of each type
    std::unordered_set<std::uint64_t> seen;
    // For each token id, ranges counts distinct texts through (token, file) keys. headwords keeps
    // the headword whose text is smallest, so each type contributes one headword, as MIN(headword)
    // does.
    scan.run(db, [&](const ProfileScan::Row &row, std::int64_t) {
        const auto token = static_cast<std::size_t>(row.token);
        if (token >= ranges.size()) {
            ranges.resize(token + 1, 0);
            headwords.resize(token + 1, ProfileScan::kNull);
        }
        const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(row.token)) << 32)
            | static_cast<std::uint32_t>(row.file);
        if (seen.insert(key).second)
            ++ranges[token];
        int &smallest = headwords[token];
        // The text comparison runs only when a different, non-null headword turns up.
        if (row.headword != ProfileScan::kNull && row.headword != smallest
            && (smallest == ProfileScan::kNull || scan.headwords.text(row.headword) < scan.headwords.text(smallest)))
            smallest = row.headword;
    });
    // std::map keeps ranges ascending, matching ORDER BY file_count, and the set counts a headword
    // once per range group. Example: type a in texts 1 and 2 and type b in text 1, both with
    // headword h, give range 1 with 1 type and 1 headword, and range 2 with 1 type and 1 headword.
    std::map<qint64, std::pair<qint64, std::unordered_set<int>>> groups;
    for (std::size_t token = 0; token < ranges.size(); ++token) {
        auto &group = groups[ranges[token]];
        ++group.first;
        if (headwords[token] != ProfileScan::kNull)
            group.second.insert(headwords[token]);
    }
    SQLite::Statement insert(db, "INSERT INTO stats_range (file_count, types, headwords) VALUES (?, ?, ?)");
    for (const auto &[range, group] : groups) {
        insert.reset();
        insert.bind(1, static_cast<int64_t>(range));
        insert.bind(2, static_cast<int64_t>(group.first));
        insert.bind(3, static_cast<int64_t>(group.second.size()));
        insert.exec();
    }
}

Status CreateStatsRange::build()
{
    beginOperation();
    Status created = create_range_stats_table();
    Status populated = populate_range_stats_table();
    emitTimeTaken();
    return created.ok() ? populated : created;
}

Status CreateStatsRange::create_range_stats_table()
{
    return step([](SQLite::Database &db) {
        db.exec("DROP TABLE IF EXISTS stats_range");
        db.exec("CREATE TABLE stats_range (row_id INTEGER PRIMARY KEY, file_count INT, types INT, headwords INT)");
    });
}

Status CreateStatsRange::populate_range_stats_table()
{
    return step([this](SQLite::Database &db) {
        const qint64 before = lastRowId(db, "stats_range");
        if (route() == Route::OnePass)
            writeRangeRowsInOnePass(db);
        else
            // Every occurrence of a type carries the same headword; MIN only makes the pick explicit.
            db.exec("INSERT INTO stats_range (file_count, types, headwords) "
                    "SELECT file_count, COUNT(DISTINCT token_lc), COUNT(DISTINCT headword) FROM ("
                    "SELECT token_lc, COUNT(DISTINCT file_id) AS file_count, MIN(headword) AS headword "
                    "FROM profile WHERE file_offset <> 0 GROUP BY token_lc) "
                    "GROUP BY file_count ORDER BY file_count");
        // TOTAL puts text into the INT column file_count and sums the per-group headword counts.
        // In the example above, TOTAL therefore shows 2 headwords for one distinct headword.
        SQLite::Statement total(db,
            "INSERT INTO stats_range (file_count, types, headwords) "
            "SELECT 'TOTAL', SUM(types), SUM(headwords) FROM stats_range WHERE row_id > ?");
        total.bind(1, static_cast<int64_t>(before));
        total.exec();
    });
}

} // namespace tallymere
