#pragma once

#include "store/StoreConnection.h"

#include <QMap>

// The coverage of one text: the share of its tokens at each level (count of the
// level's tokens / token total * 100, unrounded) and one row per level and word
// with the columns level, token and token_count.
struct CoverageStats {
    QMap<int, double> coverage;
    Rows rows;
};
