/*
 * Decides from the stored ISO 8601 last-check text whether a start-up check is due.
 */
#include "updates/UpdateSchedule.h"

namespace tallymere
{

bool UpdateSchedule::should_check(const QString &lastCheckDate, const QDateTime &now)
{
    if (lastCheckDate.isEmpty())
        return true;
    const QDateTime last = QDateTime::fromString(lastCheckDate, Qt::ISODate);
    if (!last.isValid())
        return true;
    // A last check in the future gives a negative span, so no check.
    return last.secsTo(now) > 24 * 60 * 60;
}

QString UpdateSchedule::check_date_text(const QDateTime &now)
{
    return now.toString(Qt::ISODate);
}

} // namespace tallymere
