#pragma once

#include "statistics/StatsUpdate.h"
#include "widgets/stats/StatsTableData.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

class QThread;

namespace tallymere
{

// One "Update Statistics" run off the interface thread: profiles the target
// texts, runs the builders of the tables (update_statistics) and reads the tables
// for the viewer, on a worker thread with connections of its own, reporting
// progress as it goes. Signals arrive on the thread that started the run.
class StatsUpdateRun : public QObject
{
    Q_OBJECT
public:
    explicit StatsUpdateRun(QObject *parent = nullptr);
    // Waits for a run still under way: the update cannot be stopped half-way
    // without leaving the tables out of step.
    ~StatsUpdateRun() override;

    // Starts the update on the store at storePath with the token definition
    // given; false when a run is already under way.
    bool start(const QString &storePath, const QStringList &targetPaths, const QString &tokenDefinition);
    bool isRunning() const { return m_running; }

    // The share of the work done, 0 to 99, for texts profiled and steps after
    // them done (each table's builder, then reading the tables).
    static int progressFor(qsizetype textsDone, qsizetype textCount, qsizetype stepsDone);

Q_SIGNALS:
    void signalProgress(int value);
    // The report, the builders' warnings in order, the error of a store that
    // could not be opened (the report is then empty), and the tables as
    // the update left them (empty when they could not be read).
    void signalFinished(const StatsUpdateReport &report, const QStringList &warnings, const QString &storeError,
        const StatsTableSet &tables);

private:
    QPointer<QThread> m_thread;
    bool m_running = false;
};

} // namespace tallymere
