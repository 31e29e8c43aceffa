#include "goals/OffListRun.h"

#include "goals/ComputeOffListTriage.h"
#include "store/StoreConnection.h"

#include <QThread>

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
    QThread *thread = QThread::create([this, storePath, targetPaths, ignoreCase] {
        OffListTriage triage;
        QString error;
        auto connection = StoreConnection::open(storePath);
        if (!connection.ok()) {
            error = connection.error();
        } else {
            Result<OffListTriage> computed = compute_off_list_triage(*connection.value(), targetPaths, ignoreCase);
            if (computed.ok())
                triage = std::move(computed).value();
            else
                error = computed.error();
        }
        QMetaObject::invokeMethod(this, [this, triage = std::move(triage), error] {
            m_running = false;
            Q_EMIT signalFinished(triage, error);
        });
    });
    m_thread = thread;
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
    return true;
}

} // namespace tallymere
