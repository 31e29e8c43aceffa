/*
 * Builds stats_input_files: one row per profiled text with its tokens, distinct types, pos values
 * and headwords and a type-token ratio, then a TOTAL row. build recreates the table and then
 * populates it. Populating uses either the grouped SQL query over profile joined to file_ids or,
 * on the one-pass route, the shared profile scan counted in memory. Both routes end with the TOTAL
 * insert.
 */
#include "statistics/CreateStatsInputFiles.h"

#include "statistics/ProfileScan.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tallymere
{

namespace
{
// Packs two ids into one 64-bit set key, a in the high half and b in the low half. Going through
// uint32 keeps a negative id from spilling into the other half. For a = 1 and b = 2 the key is
// 0x0000000100000002.
std::uint64_t pairKey(int a, int b)
{
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) | static_cast<std::uint32_t>(b);
}
} // namespace

// The file rows of the grouped query, counted in one pass: every registered
// text with counted tokens (a registry row listed twice counts its tokens
// twice, as the join does), in byte order of the path.
void CreateStatsInputFiles::writeFileRowsInOnePass(SQLite::Database &db)
{
    // Registry entries are kept in first-met order, one per file key. rows counts how often that
    // key appears, since the SQL join yields each profile row once per matching registry row.
    struct Registered {
        std::string key;
        std::string name;
        std::string path;
        int rows = 0;
    };
    std::vector<Registered> registry;
    std::unordered_map<std::string, std::size_t> byKey;
    {
        SQLite::Statement files(db, "SELECT file_id, file_name, file_path FROM file_ids");
        while (files.executeStep()) {
            const std::string key = ProfileScan::fileKey(files.getColumn(0));
            auto found = byKey.find(key);
            if (found == byKey.end()) {
                found = byKey.emplace(key, registry.size()).first;
                registry.push_back({ key, files.getColumn(1).getString(), files.getColumn(2).getString(), 0 });
            }
            ++registry[found->second].rows;
        }
    }

    struct Counts {
        qint64 tokens = 0;
        qint64 types = 0;
        qint64 headwords = 0;
        qint64 poses = 0;
    };
    const std::shared_ptr<ProfileScan> shared = profileScan();
    ProfileScan &scan = *shared;
    std::vector<Counts> counts;
    std::unordered_set<std::uint64_t> types;
    std::unordered_set<std::uint64_t> headwords;
    std::unordered_set<std::uint64_t> poses;
    // Counts are kept per scan file index. Tokens add each row's count, while types, headwords and
    // pos rise only the first time their (file, id) pair enters its set. Null headwords and pos
    // are not counted, just as COUNT(DISTINCT) skips nulls.
    scan.run(db, [&](const ProfileScan::Row &row, std::int64_t count) {
        if (static_cast<std::size_t>(row.file) >= counts.size())
            counts.resize(static_cast<std::size_t>(row.file) + 1);
        Counts &file = counts[static_cast<std::size_t>(row.file)];
        file.tokens += count;
        if (types.insert(pairKey(row.file, row.token)).second)
            ++file.types;
        if (row.headword != ProfileScan::kNull && headwords.insert(pairKey(row.file, row.headword)).second)
            ++file.headwords;
        if (row.pos != ProfileScan::kNull && poses.insert(pairKey(row.file, row.pos)).second)
            ++file.poses;
    });

    std::vector<std::pair<const Registered *, Counts>> rows;
    // Grown to cover every scan file so the loop below can index each one; a file that no row
    // reached reads as zeros.
    counts.resize(static_cast<std::size_t>(scan.files.size()));
    for (int file = 0; file < scan.files.size(); ++file) {
        const auto found = byKey.find(scan.files.text(file));
        // A text missing from the registry is dropped, as the inner join drops it.
        if (found == byKey.end())
            continue;
        const Registered &registered = registry[found->second];
        Counts joined = counts[static_cast<std::size_t>(file)];
        // Only tokens scale with duplicate registry rows. A key registered twice makes COUNT(*)
        // see each profile row twice, but the distinct counts stay the same.
        joined.tokens *= registered.rows;
        rows.emplace_back(&registered, joined);
    }
    // The sort is stable, so texts with equal paths keep the order of their scan file indices.
    std::stable_sort(
        rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a.first->path < b.first->path; });
    SQLite::Statement insert(db,
        "INSERT INTO stats_input_files (file_name, types, tokens, pos_types, headword_types, "
        "type_token_ratio) VALUES (?1, ?2, ?3, ?4, ?5, PRINTF('%.2f', ?2 * 1.0 / ?3))");
    for (const auto &[registered, file] : rows) {
        insert.reset();
        insert.bind(1, registered->name);
        insert.bind(2, static_cast<int64_t>(file.types));
        insert.bind(3, static_cast<int64_t>(file.tokens));
        insert.bind(4, static_cast<int64_t>(file.poses));
        insert.bind(5, static_cast<int64_t>(file.headwords));
        insert.exec();
    }
}

Status CreateStatsInputFiles::build()
{
    beginOperation();
    Status created = create_input_file_stats_table();
    // Populate is attempted even when create failed.
    Status populated = populate_input_file_stats_table();
    emitTimeTaken();
    return created.ok() ? populated : created;
}

Status CreateStatsInputFiles::create_input_file_stats_table()
{
    return step([](SQLite::Database &db) {
        db.exec("DROP TABLE IF EXISTS stats_input_files");
        db.exec("CREATE TABLE stats_input_files (row_id INTEGER PRIMARY KEY, file_name TEXT, types INT, tokens INT, "
                "pos_types INT, headword_types INT, type_token_ratio REAL)");
    });
}

Status CreateStatsInputFiles::populate_input_file_stats_table()
{
    return step([this](SQLite::Database &db) {
        // TOTAL sums only the rows whose row_id is above this value, so it covers just the rows
        // this call inserted.
        const qint64 before = lastRowId(db, "stats_input_files");
        if (route() == Route::OnePass)
            writeFileRowsInOnePass(db);
        else
            db.exec(
                "INSERT INTO stats_input_files (file_name, types, tokens, pos_types, headword_types, type_token_ratio) "
                "SELECT f.file_name, COUNT(DISTINCT p.token_lc), COUNT(*), COUNT(DISTINCT p.pos), "
                "COUNT(DISTINCT p.headword), PRINTF('%.2f', COUNT(DISTINCT p.token_lc) * 1.0 / COUNT(*)) "
                "FROM profile p JOIN file_ids f ON p.file_id = f.file_id "
                "WHERE p.file_offset > 0 GROUP BY p.file_id ORDER BY f.file_path");
        // type_token_ratio is left null on the TOTAL row.
        SQLite::Statement total(db,
            "INSERT INTO stats_input_files (file_name, types, tokens, pos_types, headword_types) "
            "SELECT 'TOTAL', SUM(types), SUM(tokens), SUM(pos_types), SUM(headword_types) "
            "FROM stats_input_files WHERE row_id > ?");
        total.bind(1, static_cast<int64_t>(before));
        total.exec();
    });
}

} // namespace tallymere
