#pragma once

#include "goals/Readiness.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

class QThread;

namespace tallymere
{

// One computation of the texts' readiness off the interface thread, on a
// connection of its own to the store. Signals arrive on the thread that
// started the run.
class ReadinessRun : public QObject
{
    Q_OBJECT
public:
    explicit ReadinessRun(QObject *parent = nullptr);
    // Waits for a run still under way (it only reads the store).
    ~ReadinessRun() override;

    // Starts the readiness of the target texts in the store at storePath;
    // false when a run is already under way.
    bool start(const QString &storePath, const QStringList &targetPaths, bool ignoreCase);
    bool isRunning() const { return m_running; }

Q_SIGNALS:
    // The readiness, or the error that stopped it (the readiness is then empty).
    void signalFinished(const tallymere::Readiness &readiness, const QString &error);

private:
    QPointer<QThread> m_thread;
    bool m_running = false;
};

} // namespace tallymere
