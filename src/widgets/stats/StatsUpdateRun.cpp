#include "stats/StatsUpdateRun.h"

#include "shared/StoreJob.h"
#include "store/StoreConnection.h"

#include <QThread>

#include <algorithm>

namespace tallymere
{

namespace
{
constexpr qsizetype kBuilderCount = 6;

// Turns the update's notifications into progress on the interface thread.
class ProgressObserver : public StatsUpdateObserver
{
public:
    ProgressObserver(StatsUpdateRun *run, qsizetype textCount)
        : m_run(run)
        , m_textCount(textCount)
    {
    }
    void profiling(qsizetype index, qsizetype count, const QString &) override
    {
        report(StatsUpdateRun::progressFor(index, count, 0));
    }
    void profiled(qsizetype count) override { report(StatsUpdateRun::progressFor(count, count, 0)); }
    void building(qsizetype index, const QString &) override
    {
        report(StatsUpdateRun::progressFor(m_textCount, m_textCount, index));
    }
    void warning(const QString &text) override { warnings << text; }

    QStringList warnings;

private:
    void report(int value)
    {
        if (value == m_last)
            return;
        m_last = value;
        QMetaObject::invokeMethod(m_run, [run = m_run, value] { Q_EMIT run->signalProgress(value); });
    }
    StatsUpdateRun *m_run;
    qsizetype m_textCount;
    int m_last = -1;
};
} // namespace

StatsUpdateRun::StatsUpdateRun(QObject *parent)
    : QObject(parent)
{
}

StatsUpdateRun::~StatsUpdateRun()
{
    if (m_thread)
        m_thread->wait();
}

int StatsUpdateRun::progressFor(qsizetype textsDone, qsizetype textCount, qsizetype buildersDone)
{
    // Texts take the first 80 %, the builders the rest; with no texts the builders take it all.
    const double texts = textCount > 0 ? 80.0 * double(textsDone) / double(textCount) : 0.0;
    const double builders = (textCount > 0 ? 20.0 : 100.0) * double(buildersDone) / double(kBuilderCount);
    return std::min(99, int(texts + builders));
}

bool StatsUpdateRun::start(const QString &storePath, const QStringList &targetPaths, const QString &tokenDefinition)
{
    if (m_running)
        return false;
    m_running = true;
    struct Outcome {
        StatsUpdateReport report;
        QStringList warnings;
    };
    m_thread = startStoreJob<Outcome>(
        this, storePath,
        [this, targetPaths, tokenDefinition](StoreConnection &connection) {
            ProgressObserver observer(this, targetPaths.size());
            StatsUpdateReport report = update_statistics(connection, targetPaths, tokenDefinition, &observer);
            return Result<Outcome>(Outcome { std::move(report), observer.warnings });
        },
        [this](const Result<Outcome> &outcome) {
            m_running = false;
            if (outcome.ok())
                Q_EMIT signalFinished(outcome->report, outcome->warnings, QString());
            else
                Q_EMIT signalFinished(StatsUpdateReport(), QStringList(), outcome.error());
        });
    return true;
}

} // namespace tallymere
