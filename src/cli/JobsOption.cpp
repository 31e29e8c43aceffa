/*
 * Parses --jobs into a thread count: 0 when absent, otherwise a value from 1 to
 * kMostStatsUpdateJobs; anything else gives a usage message.
 */
#include "JobsOption.h"

#include "statistics/StatsUpdate.h"

namespace tallymere
{

QString JobsOption::read(const QCommandLineParser &parser, int &jobs)
{
    jobs = 0;
    if (!parser.isSet(QStringLiteral("jobs")))
        return {};
    bool ok = false;
    jobs = parser.value(QStringLiteral("jobs")).toInt(&ok);
    if (!ok || jobs < 1 || jobs > kMostStatsUpdateJobs)
        return QStringLiteral("--jobs takes a number of threads from 1 to %1").arg(kMostStatsUpdateJobs);
    return {};
}

} // namespace tallymere
