#pragma once

#include "statistics/StatsBuilder.h"

namespace tallymere
{

// Table stats_range: for every range (number of texts a type occurs in) the
// number of types with exactly that range and of their headwords, then TOTAL.
class CreateStatsRange : public StatsBuilder
{
    Q_OBJECT
public:
    using StatsBuilder::StatsBuilder;

    Status build() override;
    Status reset() override { return create_range_stats_table(); }
    Status create_range_stats_table();
    Status populate_range_stats_table();

private:
    void writeRangeRowsInOnePass(SQLite::Database &db);
};

} // namespace tallymere
