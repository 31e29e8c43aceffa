#include "widgets/stats/StatsUpdateRun.h"

#include "statistics/StatsTables.h"
#include "store/StoreConnection.h"
#include "widgets/shared/StoreJob.h"

#include <QThread>

#include <algorithm>

namespace tallymere
{

namespace
{
// The steps after the texts: each table's builder, then reading the tables for the viewer.
qsizetype stepCount()
{
    return statsTables().size() + 1;
}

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
    void readingTables() { report(StatsUpdateRun::progressFor(m_textCount, m_textCount, stepCount() - 1)); }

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

int StatsUpdateRun::progressFor(qsizetype textsDone, qsizetype textCount, qsizetype stepsDone)
{
    // Texts take the first 80 %, the steps after them the rest; with no texts the steps take it all.
    const double texts = textCount > 0 ? 80.0 * double(textsDone) / double(textCount) : 0.0;
    const double steps = (textCount > 0 ? 20.0 : 100.0) * double(stepsDone) / double(stepCount());
    return std::min(99, int(texts + steps));
}

bool StatsUpdateRun::start(const QString &storePath, const QStringList &targetPaths, const QString &tokenDefinition)
{
    if (m_running)
        return false;
    m_running = true;
    struct Outcome {
        StatsUpdateReport report;
        QStringList warnings;
        StatsTableSet tables;
    };
    m_thread = startStoreJob<Outcome>(
        this, storePath,
        [this, storePath, targetPaths, tokenDefinition](StoreConnection &connection) {
            ProgressObserver observer(this, targetPaths.size());
            StatsUpdateReport report = update_statistics(
                connection, { .targetPaths = targetPaths, .tokenDefinition = tokenDefinition }, &observer);
            // Read here, while the run still holds the store, so that the
            // interface thread only has to show them.
            observer.readingTables();
            Result<StatsTableSet> tables = StatsTableData::readAll(storePath);
            return Result<Outcome>(
                Outcome { std::move(report), observer.warnings, tables.ok() ? tables.value() : StatsTableSet() });
        },
        [this](const Result<Outcome> &outcome) {
            m_running = false;
            if (outcome.ok())
                Q_EMIT signalFinished(outcome->report, outcome->warnings, QString(), outcome->tables);
            else
                Q_EMIT signalFinished(StatsUpdateReport(), QStringList(), outcome.error(), StatsTableSet());
        });
    return true;
}

} // namespace tallymere
