#pragma once

#include "statistics/FrequencyTableBuilder.h"

namespace tallymere
{

// Table stats_types: one row per type (lower-cased token form), most frequent
// first, with its headword, lowest level, frequency, range and per-text counts.
class CreateStatsTypes : public FrequencyTableBuilder
{
    Q_OBJECT
public:
    explicit CreateStatsTypes(StoreConnection &connection, QObject *parent = nullptr);

    Status create_input_types_table() { return reset(); }
    Status populate_input_types_table() { return populateTable(); }
};

} // namespace tallymere
