#pragma once

#include "statistics/StatsUpdate.h"

#include <QString>
#include <QTextStream>

namespace tallymere
{

// Shows a profiling run or a statistics update on standard error: the texts
// that cannot be read ("PREFIX cannot read 'PATH': ..."), the builders'
// warnings and, when progress is on (a terminal), the text being profiled and
// the table being built.
class CliProgress : public StatsUpdateObserver
{
public:
    CliProgress(QTextStream &err, QString prefix, bool progress);

    void profiling(qsizetype index, qsizetype count, const QString &path) override;
    void unreadable(const QString &path, const QString &error) override;
    void profiled(qsizetype count) override;
    void building(qsizetype index, const QString &tabLabel) override;
    void warning(const QString &text) override;
    void storeFull(const QString &message) override;

private:
    QTextStream &m_err;
    QString m_prefix;
    bool m_progress;
};

} // namespace tallymere
