#pragma once

#include "statistics/StatsBuilder.h"

namespace tallymere
{

// Table stats_coverage: tokens, types and headwords of every level over all
// profiled texts, with percentages and cumulative percentages, then TOTAL.
class CreateStatsCoverage : public StatsBuilder
{
    Q_OBJECT
public:
    using StatsBuilder::StatsBuilder;

    Status build() override;
    Status reset() override { return create_coverage_stats_table(); }
    Status create_coverage_stats_table();
    // Level rows, the out-of-list row, TOTAL, then the percentages, in one transaction.
    Status populate_coverage_stats_table();

private:
    void writeLevelRowsInOnePass(SQLite::Database &db, ProfileScan &scan);
    // The out-of-list row (tokens and distinct types at the level) from the same scan.
    void writeOutOfListRowInOnePass(SQLite::Database &db, ProfileScan &scan, const QVariant &level);
};

} // namespace tallymere
