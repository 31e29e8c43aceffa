/*
 * Computes the out-of-list level, the largest level from 0 upward, either from colour pairs held
 * in memory or from the store's level_colors table. It also converts between that level and the
 * number of level lists.
 */
#include "store/OutOfListLevel.h"

#include "store/StoreConnection.h"

#include <algorithm>

namespace tallymere
{

namespace OutOfListLevel
{

namespace
{
std::optional<int> largestLevel(const QList<int> &levels)
{
    std::optional<int> largest;
    for (const int level : levels) {
        // Negative levels such as -1 are skipped, so input with only negative levels, or none,
        // yields no value.
        if (level >= 0)
            largest = std::max(largest.value_or(level), level);
    }
    return largest;
}
} // namespace

int forListCount(int listCount)
{
    // Three lists give 4, and a negative count is taken as no lists, giving 1.
    return std::max(0, listCount) + 1;
}

int listCount(int outLevel)
{
    return std::max(0, outLevel - 1);
}

std::optional<int> ofPairs(const LevelColorPairs &pairs)
{
    QList<int> levels;
    levels.reserve(pairs.size());
    for (const LevelColorPair &pair : pairs)
        levels.append(pair.first);
    return largestLevel(levels);
}

Result<std::optional<int>> read(StoreConnection &connection)
{
    const Result<Rows> rows = connection.rows(QStringLiteral("SELECT DISTINCT level FROM level_colors"));
    if (!rows.ok())
        return Result<std::optional<int>>::failure(rows.error());
    QList<int> levels;
    levels.reserve(rows->size());
    for (const Row &row : rows.value())
        levels.append(row.value(QStringLiteral("level")).toInt());
    return largestLevel(levels);
}

} // namespace OutOfListLevel

} // namespace tallymere
