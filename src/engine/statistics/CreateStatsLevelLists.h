#pragma once

#include "statistics/StatsBuilder.h"

namespace tallymere
{

// Table stats_level_lists: word forms, tagged forms and families of every
// loaded list, the ignore list included, closed by a TOTAL row.
class CreateStatsLevelLists : public StatsBuilder
{
    Q_OBJECT
public:
    using StatsBuilder::StatsBuilder;

    Status build() override;
    Status reset() override { return create_level_list_stats_table(); }
    Status create_level_list_stats_table();
    Status populate_level_list_stats_table();
};

} // namespace tallymere
