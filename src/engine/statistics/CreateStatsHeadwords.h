#pragma once

#include "statistics/FrequencyTableBuilder.h"

namespace tallymere
{

// Table stats_headwords: one row per headword, most frequent first, with its
// lowest level, frequency, range and per-text counts.
class CreateStatsHeadwords : public FrequencyTableBuilder
{
    Q_OBJECT
public:
    explicit CreateStatsHeadwords(StoreConnection &connection, QObject *parent = nullptr);

    Status create_input_headwords_table() { return reset(); }
    Status populate_input_headwords_table() { return populateTable(); }
};

} // namespace tallymere
