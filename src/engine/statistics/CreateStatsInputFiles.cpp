#include "statistics/CreateStatsInputFiles.h"

Status CreateStatsInputFiles::start()
{
    beginOperation();
    Status created = create_input_file_stats_table();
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
    return step([](SQLite::Database &db) {
        const qint64 before = lastRowId(db, "stats_input_files");
        db.exec("INSERT INTO stats_input_files (file_name, types, tokens, pos_types, headword_types, type_token_ratio) "
                "SELECT f.file_name, COUNT(DISTINCT p.token_lc), COUNT(*), COUNT(DISTINCT p.pos), "
                "COUNT(DISTINCT p.headword), PRINTF('%.2f', COUNT(DISTINCT p.token_lc) * 1.0 / COUNT(*)) "
                "FROM profile p JOIN file_ids f ON p.file_id = f.file_id "
                "WHERE p.file_offset > 0 GROUP BY p.file_id ORDER BY f.file_path");
        SQLite::Statement total(db, "INSERT INTO stats_input_files (file_name, types, tokens, pos_types, headword_types) "
                                    "SELECT 'TOTAL', SUM(types), SUM(tokens), SUM(pos_types), SUM(headword_types) "
                                    "FROM stats_input_files WHERE row_id > ?");
        total.bind(1, static_cast<int64_t>(before));
        total.exec();
    });
}
