/*
 * Labels a stored level for the tables: an off-list level reads "off-list", any other its number
 * from 1 or its list's name.
 */
#include "goals/CoverageGoals.h"

namespace tallymere
{

QString CoverageGoals::levelLabel(int level) const
{
    return isOffList(level) ? QStringLiteral("off-list") : QString::number(level + 1);
}

QString CoverageGoals::listLabel(int level) const
{
    return isOffList(level) ? QStringLiteral("off-list") : listNames.value(level);
}

} // namespace tallymere
