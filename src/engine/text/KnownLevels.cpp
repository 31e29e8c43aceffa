/*
 * Judges a word's level against the number of known lists.
 */
#include "text/KnownLevels.h"

namespace tallymere
{

namespace KnownLevels
{

bool isAbove(std::optional<qint64> level, qint64 known, qint64 outLevel)
{
    if (!level || *level == outLevel)
        return true;
    // With known 2 and outLevel 5, level 1 is known, level 3 is above, and level 4 (the ignore
    // list) is known.
    return *level >= known && *level != outLevel - 1;
}

} // namespace KnownLevels

} // namespace tallymere
