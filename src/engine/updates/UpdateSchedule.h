#pragma once

#include <QDateTime>
#include <QString>

namespace tallymere
{

// When the start-up check may run.
class UpdateSchedule
{
public:
    // True when lastCheckDate is empty, is no ISO 8601 date and time, or lies
    // more than 24 hours before now.
    static bool should_check(const QString &lastCheckDate, const QDateTime &now);
    // The text stored in lastCheckDate for a check that starts now.
    static QString check_date_text(const QDateTime &now);
};

} // namespace tallymere
