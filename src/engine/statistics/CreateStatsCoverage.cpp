/*
 * Rebuilds the stats_coverage table from profile and level_lists. It writes one row per list and
 * level with token, distinct-type and distinct-headword counts, then an out_of_list row, then a
 * TOTAL row, and finally the percentage columns. build drops and recreates the table, then fills
 * it, each inside step. The fill either runs SQL aggregates or, on the one-pass route, streams a
 * ProfileScan and matches tokens against the lists in memory with ASCII case folding. Percentages
 * are computed in C++ from the rows read back after the row id the fill started from.
 */
#include "statistics/CreateStatsCoverage.h"

#include "statistics/ProfileScan.h"
#include "store/CreateLevelColorsTable.h"
#include "text/AsciiFold.h"

#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include <array>
#include <vector>

namespace tallymere
{

namespace
{

struct Counts {
    qint64 rowId = 0;
    // The three counts in the order the percentage columns are bound.
    std::array<qint64, 3> values {}; // tokens, types, headwords
};

// Returns only this fill's rows, in insertion order, which places the TOTAL row last.
std::vector<Counts> readCounts(SQLite::Database &db, qint64 after)
{
    SQLite::Statement query(db,
        "SELECT row_id, tokens, types, headwords FROM stats_coverage "
        "WHERE row_id > ? ORDER BY row_id");
    query.bind(1, static_cast<int64_t>(after));
    std::vector<Counts> rows;
    while (query.executeStep()) {
        Counts counts;
        counts.rowId = query.getColumn(0).getInt64();
        for (int i = 0; i < 3; ++i)
            counts.values[i] = query.getColumn(i + 1).getInt64();
        rows.push_back(counts);
    }
    return rows;
}

// Shares as the store rounds them: PRINTF('%.2f') and the column's real affinity.
void writePercentages(SQLite::Database &db, const std::vector<Counts> &rows)
{
    if (rows.empty())
        return;
    // The last row is the TOTAL row, because populate inserts it last; its counts serve as the
    // denominators.
    const std::array<qint64, 3> totals = rows.back().values;
    const bool anyTotalZero = totals[0] == 0 || totals[1] == 0 || totals[2] == 0;
    SQLite::Statement update(db,
        "UPDATE stats_coverage SET "
        "tokens_per = PRINTF('%.2f', ?1), tokens_agg_per = PRINTF('%.2f', ?2), "
        "types_per = PRINTF('%.2f', ?3), types_agg_per = PRINTF('%.2f', ?4), "
        "headwords_per = PRINTF('%.2f', ?5), headwords_agg_per = PRINTF('%.2f', ?6) "
        "WHERE row_id = ?7");
    std::array<qint64, 3> running {};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Counts &row = rows[r];
        const bool last = r + 1 == rows.size();
        // reset() clears the previous row's execution so the statement can be bound again.
        update.reset();
        for (int i = 0; i < 3; ++i) {
            running[i] += row.values[i];
            double share = 0.0;
            double cumulative = 0.0;
            // A row with no tokens, or any zero total, gets 0 for all six shares, which avoids
            // division by zero. With 200 total tokens, a row of 50 gets 25.00.
            if (row.values[0] != 0 && !anyTotalZero) {
                share = static_cast<double>(row.values[i]) / static_cast<double>(totals[i]) * 100.0;
                // By the TOTAL row, running already includes the totals and would reach 200, so
                // the last cumulative value is set to 100.
                cumulative = last ? 100.0 : static_cast<double>(running[i]) / static_cast<double>(totals[i]) * 100.0;
            }
            update.bind(2 * i + 1, share);
            update.bind(2 * i + 2, cumulative);
        }
        update.bind(7, static_cast<int64_t>(row.rowId));
        update.exec();
    }
}

} // namespace

// The level rows counted in one pass: a token counts at its level when the
// level's list holds an entry equal to it under the store's NOCASE comparison
// (ASCII letters folded); entries that differ only in that case are one.
void CreateStatsCoverage::writeLevelRowsInOnePass(SQLite::Database &db, ProfileScan &scan)
{
    // Folded entry -> level -> the names of the lists at that level holding it.
    std::unordered_map<std::string, std::map<std::int64_t, std::set<std::string>>> entries;
    {
        SQLite::Statement lists(db, "SELECT type, list_id, list_name FROM level_lists");
        while (lists.executeStep()) {
            // Rows with a null type or list_id are skipped. Entries are keyed by folded text, so
            // "Go" and "go" share a key, and the set merges repeated list names.
            if (lists.getColumn(0).isNull() || lists.getColumn(1).isNull())
                continue;
            entries[AsciiFold::folded(lists.getColumn(0).getString())][lists.getColumn(1).getInt64()].insert(
                lists.getColumn(2).getString());
        }
    }
    struct Group {
        qint64 tokens = 0;
        std::unordered_set<int> types;
        std::unordered_set<int> headwords;
    };
    // The ordered map makes the inserts run by level and then by list name.
    std::map<std::pair<std::int64_t, std::string>, Group> groups;
    // Per token id, its entry levels (null when no list holds it); filled on first sight.
    std::vector<const std::map<std::int64_t, std::set<std::string>> *> matches;
    matches.resize(static_cast<std::size_t>(scan.tokens.size()), nullptr);
    std::vector<bool> looked;
    scan.run(db, [&](const ProfileScan::Row &row, std::int64_t count) {
        const auto token = static_cast<std::size_t>(row.token);
        // Ids beyond the sized range grow both vectors to the scan's current token count before
        // use.
        if (token >= looked.size()) {
            looked.resize(static_cast<std::size_t>(scan.tokens.size()), false);
            matches.resize(looked.size(), nullptr);
        }
        // Each token id's folded text is looked up only once; later rows reuse the stored pointer.
        if (!looked[token]) {
            looked[token] = true;
            const auto found = entries.find(AsciiFold::folded(scan.tokens.text(row.token)));
            matches[token] = found == entries.end() ? nullptr : &found->second;
        }
        const auto *levels = matches[static_cast<std::size_t>(row.token)];
        if (!levels || row.level == ProfileScan::kNoLevel)
            return;
        // Only the lists whose list_id equals the token's own level count, as p.level = l.list_id
        // does in the SQL route.
        const auto names = levels->find(row.level);
        if (names == levels->end())
            return;
        // A token counts once for each distinct list name holding it at its level.
        for (const std::string &name : names->second) {
            Group &group = groups[{ row.level, name }];
            group.tokens += count;
            group.types.insert(row.token);
            // kNull headwords are not counted, as COUNT(DISTINCT) skips NULL.
            if (row.headword != ProfileScan::kNull)
                group.headwords.insert(row.headword);
        }
    });
    SQLite::Statement insert(db,
        "INSERT INTO stats_coverage (list_name, level, tokens, types, headwords) "
        "VALUES (?, ?, ?, ?, ?)");
    for (const auto &[key, group] : groups) {
        insert.reset();
        insert.bind(1, key.second);
        // The stored level is one above the scan's level, matching p.level + 1 in the SQL route.
        insert.bind(2, static_cast<int64_t>(key.first + 1));
        insert.bind(3, static_cast<int64_t>(group.tokens));
        insert.bind(4, static_cast<int64_t>(group.types.size()));
        insert.bind(5, static_cast<int64_t>(group.headwords.size()));
        insert.exec();
    }
}

void CreateStatsCoverage::writeOutOfListRowInOnePass(SQLite::Database &db, ProfileScan &scan, const QVariant &level)
{
    qint64 tokens = 0;
    std::unordered_set<int> types; // texts are told apart byte by byte, as the store's DISTINCT does
    // With no out-of-list level the scan is skipped, and the row holds zeros and a NULL level,
    // since NULL + 1 is NULL.
    if (!level.isNull()) {
        const std::int64_t outLevel = level.toLongLong();
        scan.run(db, [&](const ProfileScan::Row &row, std::int64_t count) {
            if (row.level != outLevel)
                return;
            tokens += count;
            types.insert(row.token);
        });
    }
    SQLite::Statement insert(db,
        "INSERT INTO stats_coverage (list_name, level, tokens, types, headwords) "
        "VALUES ('out_of_list', ?1 + 1, ?2, ?3, ?3)");
    StoreConnection::bind(insert, 1, level);
    insert.bind(2, static_cast<int64_t>(tokens));
    insert.bind(3, static_cast<int64_t>(types.size()));
    insert.exec();
}

Status CreateStatsCoverage::build()
{
    beginOperation();
    Status created = create_coverage_stats_table();
    Status populated = populate_coverage_stats_table();
    emitTimeTaken();
    // The fill runs even when creating the table failed; a creation failure is what gets reported.
    return created.ok() ? populated : created;
}

Status CreateStatsCoverage::create_coverage_stats_table()
{
    return step([](SQLite::Database &db) {
        db.exec("DROP TABLE IF EXISTS stats_coverage");
        db.exec("CREATE TABLE stats_coverage (row_id INTEGER PRIMARY KEY, list_name TEXT, level INT, "
                "tokens INT, tokens_per REAL, tokens_agg_per REAL, types INT, types_per REAL, types_agg_per REAL, "
                "headwords INT, headwords_per REAL, headwords_agg_per REAL)");
    });
}

Status CreateStatsCoverage::populate_coverage_stats_table()
{
    return step([this](SQLite::Database &db) {
        // Every row inserted after this id belongs to this fill; the TOTAL row and the percentages
        // use only those rows.
        const qint64 before = lastRowId(db, "stats_coverage");

        // Level rows. A token is matched against its level's list with the
        // entries that differ only in ASCII case taken as one, so a list holding
        // both "Go" and "go" still counts each token once.
        // One scan serves both passes of this fill (the update's shared one when given).
        const std::shared_ptr<ProfileScan> scan = route() == Route::OnePass ? profileScan() : nullptr;
        if (scan)
            writeLevelRowsInOnePass(db, *scan);
        else
            db.exec("INSERT INTO stats_coverage (list_name, level, tokens, types, headwords) "
                    "SELECT l.list_name, p.level + 1, COUNT(*), COUNT(DISTINCT p.token_lc), COUNT(DISTINCT p.headword) "
                    "FROM profile p JOIN (SELECT DISTINCT type COLLATE NOCASE AS type, list_id, list_name "
                    "FROM level_lists) l ON p.token_lc = l.type COLLATE NOCASE AND p.level = l.list_id "
                    "WHERE p.file_offset > 0 GROUP BY p.level, l.list_id, l.list_name ORDER BY p.level");

        // The out-of-list row, always present; every out-of-list type is its own headword.
        CreateLevelColorsTable colors(m_connection);
        const auto outLevel = colors.get_out_list_id();
        if (!outLevel.ok())
            throw std::runtime_error(outLevel.error().toStdString());
        // An absent out-of-list id becomes a null QVariant, which binds as NULL.
        const QVariant level = outLevel.value() ? QVariant(*outLevel.value()) : QVariant();
        if (scan)
            writeOutOfListRowInOnePass(db, *scan, level);
        else {
            SQLite::Statement outOfList(db,
                "INSERT INTO stats_coverage (list_name, level, tokens, types, headwords) "
                "SELECT 'out_of_list', ?1 + 1, COUNT(*), COUNT(DISTINCT token_lc), "
                "COUNT(DISTINCT token_lc) FROM profile WHERE level = ?1 AND file_offset > 0");
            StoreConnection::bind(outOfList, 1, level);
            outOfList.exec();
        }

        // COALESCE yields 0 when the fill inserted no rows. The level is '' so the TOTAL row names
        // no level.
        SQLite::Statement total(db,
            "INSERT INTO stats_coverage (list_name, level, tokens, types, headwords) "
            "SELECT 'TOTAL', '', COALESCE(SUM(tokens), 0), COALESCE(SUM(types), 0), "
            "COALESCE(SUM(headwords), 0) FROM stats_coverage WHERE row_id > ?");
        total.bind(1, static_cast<int64_t>(before));
        total.exec();

        writePercentages(db, readCounts(db, before));
    });
}

} // namespace tallymere
