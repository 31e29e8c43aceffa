#include "goals/OffListRun.h"

#include "goals/ComputeOffListTriage.h"
#include "shared/StoreJob.h"

namespace tallymere
{

OffListRun::OffListRun(QObject *parent)
    : QObject(parent)
{
}

OffListRun::~OffListRun()
{
    if (m_thread)
        m_thread->wait();
}

bool OffListRun::start(const QString &storePath, const QStringList &targetPaths, bool ignoreCase)
{
    if (m_running)
        return false;
    m_running = true;
    m_thread = startStoreJob<OffListTriage>(
        this, storePath,
        [targetPaths, ignoreCase](
            StoreConnection &connection) { return compute_off_list_triage(connection, targetPaths, ignoreCase); },
        [this](const Result<OffListTriage> &triage) {
            m_running = false;
            Q_EMIT signalFinished(
                triage.ok() ? triage.value() : OffListTriage(), triage.ok() ? QString() : triage.error());
        });
    return true;
}

} // namespace tallymere
