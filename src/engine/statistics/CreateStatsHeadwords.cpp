/*
 * Gives the shared frequency-table builder the fixed shape of the headword table; the builder does
 * all the creating, counting and filling.
 */
#include "statistics/CreateStatsHeadwords.h"

namespace tallymere
{

namespace
{
// The scratch query counts each headword per text, leaving out rows with file_offset 0, and keeps
// its lowest level. The table query sums those counts per headword, adds 1 to the level and counts
// distinct texts as range. The final false means no headword column.
const FrequencyTableBuilder::Shape kHeadwords {
    "stats_headwords",
    "temp_headword_counts",
    "headword",
    "headword",
    "headword TEXT, level INT, freq INT, range INT",
    "headword, file_count, file_id, level",
    "INSERT INTO temp_headword_counts (headword, file_count, file_id, level) "
    "SELECT headword, COUNT(*), file_id, MIN(level) FROM profile WHERE file_offset <> 0 GROUP BY headword, file_id",
    "INSERT INTO stats_headwords (headword, level, freq, range) "
    "SELECT headword, MIN(level) + 1, SUM(file_count) AS freq, COUNT(DISTINCT file_id) "
    "FROM temp_headword_counts GROUP BY headword ORDER BY freq DESC, headword",
    false,
};
} // namespace

CreateStatsHeadwords::CreateStatsHeadwords(StoreConnection &connection, QObject *parent)
    : FrequencyTableBuilder(connection, kHeadwords, parent)
{
}

} // namespace tallymere
