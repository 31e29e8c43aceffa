/*
 * Builds stats_level_lists from the level_lists table: build recreates the table, then writes one
 * row per list and a TOTAL row.
 */
#include "statistics/CreateStatsLevelLists.h"

namespace tallymere
{

Status CreateStatsLevelLists::build()
{
    beginOperation();
    Status created = create_level_list_stats_table();
    Status populated = populate_level_list_stats_table();
    emitTimeTaken();
    return created.ok() ? populated : created;
}

Status CreateStatsLevelLists::create_level_list_stats_table()
{
    return step([](SQLite::Database &db) {
        db.exec("DROP TABLE IF EXISTS stats_level_lists");
        db.exec("CREATE TABLE stats_level_lists (row_id INTEGER PRIMARY KEY, list_name TEXT, level INT, types INT, "
                "pos_tags INT, headwords INT)");
    });
}

Status CreateStatsLevelLists::populate_level_list_stats_table()
{
    return step([](SQLite::Database &db) {
        const qint64 before = lastRowId(db, "stats_level_lists");
        // Levels are list_id + 1. COUNT(pos) counts only entries with a non-null pos, and
        // COUNT(DISTINCT headword) counts each headword once per list. list_name comes from one
        // row of each group.
        db.exec("INSERT INTO stats_level_lists (list_name, level, types, pos_tags, headwords) "
                "SELECT list_name, list_id + 1, COUNT(*), COUNT(pos), COUNT(DISTINCT headword) "
                "FROM level_lists GROUP BY list_id + 1 ORDER BY list_id + 1");
        // TOTAL sums only the rows this call added and puts an empty string in level.
        SQLite::Statement total(db,
            "INSERT INTO stats_level_lists (list_name, level, types, pos_tags, headwords) "
            "SELECT 'TOTAL', '', SUM(types), SUM(pos_tags), SUM(headwords) "
            "FROM stats_level_lists WHERE row_id > ?");
        total.bind(1, static_cast<int64_t>(before));
        total.exec();
    });
}

} // namespace tallymere
