/*
 * Writes profiling events to err: read failures, full-store messages and warnings always, the
 * running counter and build lines only when progress is on. The counter rewrites a single line
 * with a carriage return, so each other message first ends that line with a line feed.
 */
#include "CliProgress.h"

namespace tallymere
{

CliProgress::CliProgress(QTextStream &err, QString prefix, bool progress)
    : m_err(err)
    , m_prefix(std::move(prefix))
    , m_progress(progress)
{
}

void CliProgress::profiling(qsizetype index, qsizetype count, const QString &)
{
    if (!m_progress)
        return;
    // index counts from 0 and is shown from 1: index 0 of 5 prints "1 of 5".
    m_err << QStringLiteral("\rProfiling texts: %1 of %2").arg(index + 1).arg(count);
    m_err.flush();
}

void CliProgress::unreadable(const QString &path, const QString &error)
{
    if (m_progress)
        m_err << '\n';
    m_err << m_prefix << QStringLiteral("cannot read '%1': ").arg(path) << error << '\n';
}

void CliProgress::storeFull(const QString &message)
{
    if (m_progress)
        m_err << '\n';
    m_err << m_prefix << message << '\n';
}

void CliProgress::profiled(qsizetype)
{
    if (m_progress)
        m_err << '\n';
}

void CliProgress::building(qsizetype, const QString &tabLabel)
{
    if (!m_progress)
        return;
    m_err << QStringLiteral("Building %1\n").arg(tabLabel);
    m_err.flush();
}

void CliProgress::warning(const QString &text)
{
    m_err << text << '\n';
}

} // namespace tallymere
