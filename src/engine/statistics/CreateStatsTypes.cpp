#include "statistics/CreateStatsTypes.h"

namespace tallymere
{

namespace
{
// Equal frequencies come in code-point order of the type (the store's binary
// comparison of UTF-8 text keeps code-point order).
const FrequencyTableBuilder::Shape kTypes {
    "stats_types",
    "temp_token_counts",
    "token_lc",
    "type",
    "type TEXT, headword TEXT, level INT, freq INT, range INT",
    "token_lc, headword, file_count, file_id, level",
    "INSERT INTO temp_token_counts (token_lc, headword, file_count, file_id, level) "
    "SELECT token_lc, headword, COUNT(*), file_id, MIN(level) FROM profile WHERE file_offset <> 0 "
    "GROUP BY token_lc, headword, file_id",
    "INSERT INTO stats_types (type, headword, level, freq, range) "
    "SELECT token_lc, MIN(headword), MIN(level) + 1, SUM(file_count) AS freq, COUNT(DISTINCT file_id) "
    "FROM temp_token_counts GROUP BY token_lc ORDER BY freq DESC, token_lc",
    true,
};
} // namespace

CreateStatsTypes::CreateStatsTypes(StoreConnection &connection, QObject *parent)
    : FrequencyTableBuilder(connection, kTypes, parent)
{
}

} // namespace tallymere
