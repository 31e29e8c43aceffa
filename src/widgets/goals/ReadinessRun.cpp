/*
 * Runs the readiness computation on a store job thread. A second start is refused while m_running
 * is set, and the destructor waits for any thread still held.
 */
#include "widgets/goals/ReadinessRun.h"

#include "goals/ComputeReadiness.h"
#include "widgets/shared/StoreJob.h"

namespace tallymere
{

ReadinessRun::ReadinessRun(QObject *parent)
    : QObject(parent)
{
}

ReadinessRun::~ReadinessRun()
{
    if (m_thread)
        m_thread->wait();
}

bool ReadinessRun::start(const QString &storePath, const QStringList &targetPaths, bool ignoreCase)
{
    if (m_running)
        return false;
    m_running = true;
    m_thread = startStoreJob<Readiness>(
        this, storePath,
        [targetPaths, ignoreCase](
            StoreConnection &connection) { return compute_readiness(connection, targetPaths, ignoreCase); },
        [this](const Result<Readiness> &readiness) {
            // Cleared before the signal so that a slot can start another run; on failure the
            // readiness sent is empty and the error is set.
            m_running = false;
            Q_EMIT signalFinished(
                readiness.ok() ? readiness.value() : Readiness(), readiness.ok() ? QString() : readiness.error());
        });
    return true;
}

} // namespace tallymere
