#pragma once

#include "goals/CoverageGoals.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QThread;

namespace tallymere
{

class StoreWorkGate;

// Computes coverage goals off the interface thread, one run at a time, each
// on a store connection of its own and through the store gate, so that it
// never runs beside a job that rewrites the store. Requests made while a run
// is under way or the store is busy are merged: only the latest is computed,
// and a run overtaken by a newer request reports nothing.
class GoalsRun : public QObject
{
    Q_OBJECT
public:
    explicit GoalsRun(StoreWorkGate &gate, QObject *parent = nullptr);
    // Waits for a run under way (it only reads the store).
    ~GoalsRun() override;

    // Computes the goals of the request over the store at storePath as soon
    // as the store is free.
    void request(const QString &storePath, const CoverageGoalsRequest &request);
    // A run is under way or waiting for the store.
    bool isBusy() const { return m_running || m_hasNext; }

Q_SIGNALS:
    // The goals of the latest request, delivered on the thread that made it.
    // CoverageGoals is registered for queued connections.
    void goalsComputed(const tallymere::CoverageGoals &goals);
    // The latest request failed with the store's or the engine's message.
    void goalsFailed(const QString &error);

private:
    StoreWorkGate &m_gate;
    QPointer<QThread> m_thread;
    bool m_running = false;
    bool m_hasNext = false;
    QString m_nextStorePath;
    CoverageGoalsRequest m_next;

    void startNext();
};

} // namespace tallymere
