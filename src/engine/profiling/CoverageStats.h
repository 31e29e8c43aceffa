#pragma once

#include "store/StoreConnection.h"

#include <QMap>

namespace tallymere
{

// The coverage of one text: the share of its tokens at each level (count of the
// level's tokens / token total * 100, unrounded) and its word forms, one row per
// level and word with the columns level, token and token_count.
struct CoverageStats {
    QMap<int, double> coverage;
    Rows rows;
};

// The number of word forms of the stats (one per level and word).
inline int coverageTypeCount(const CoverageStats &stats)
{
    return static_cast<int>(stats.rows.size());
}

// The number of tokens behind the word forms.
inline qint64 coverageTokenCount(const CoverageStats &stats)
{
    qint64 total = 0;
    for (const Row &row : stats.rows)
        total += row.value(QStringLiteral("token_count")).toLongLong();
    return total;
}

} // namespace tallymere
