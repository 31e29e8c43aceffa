#include "statistics/CreateStatsRange.h"

Status CreateStatsRange::start()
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
    return step([](SQLite::Database &db) {
        const qint64 before = lastRowId(db, "stats_range");
        // Every occurrence of a type carries the same headword; MIN only makes the pick explicit.
        db.exec("INSERT INTO stats_range (file_count, types, headwords) "
                "SELECT file_count, COUNT(DISTINCT token_lc), COUNT(DISTINCT headword) FROM ("
                "SELECT token_lc, COUNT(DISTINCT file_id) AS file_count, MIN(headword) AS headword "
                "FROM profile WHERE file_offset <> 0 GROUP BY token_lc) "
                "GROUP BY file_count ORDER BY file_count");
        SQLite::Statement total(db, "INSERT INTO stats_range (file_count, types, headwords) "
                                    "SELECT 'TOTAL', SUM(types), SUM(headwords) FROM stats_range WHERE row_id > ?");
        total.bind(1, static_cast<int64_t>(before));
        total.exec();
    });
}
