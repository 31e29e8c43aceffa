#pragma once

#include "statistics/StatsBuilder.h"

namespace tallymere
{

// Table stats_input_files: tokens, types and headwords of every profiled text,
// in the order of their paths, closed by a TOTAL row.
class CreateStatsInputFiles : public StatsBuilder
{
    Q_OBJECT
public:
    using StatsBuilder::StatsBuilder;

    // Progress 0, create, populate, time taken. The status is the first failure.
    Status build() override;
    Status reset() override { return create_input_file_stats_table(); }
    // Drops stats_input_files when present and creates it empty.
    Status create_input_file_stats_table();
    // One row per profiled text with counted tokens, then TOTAL.
    Status populate_input_file_stats_table();

private:
    void writeFileRowsInOnePass(SQLite::Database &db);
};

} // namespace tallymere
