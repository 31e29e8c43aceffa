#include "widgets/profiler/DocumentReadJob.h"

#include "core/TextLimits.h"

#include <QCoreApplication>
#include <QThread>

namespace tallymere
{

DocumentReadJob::DocumentReadJob(const QString &path, QObject *parent)
    : QObject(parent)
    , m_path(path)
{
}

DocumentReadJob::~DocumentReadJob()
{
    // A reading still under way delivers nothing to a job that is gone; its
    // thread ends on its own and deletes itself.
    m_cancelled->store(true);
}

void DocumentReadJob::start()
{
    QPointer<DocumentReadJob> job(this);
    const QString path = m_path;
    const auto cancelled = m_cancelled;
    QThread *thread = QThread::create([job, path, cancelled] {
        DocumentReadControl control;
        // The reading stops at its next check once the job is cancelled.
        control.cancel = cancelled.get();
        control.progress = [job](int done, int total) {
            QMetaObject::invokeMethod(
                qApp,
                [job, done, total] {
                    if (job && !job->m_done)
                        Q_EMIT job->pageRead(done, total);
                },
                Qt::QueuedConnection);
        };
        const DocumentContent content = get_content(path, TextLimits::MaxCharacters, control);
        if (cancelled->load())
            return;
        QMetaObject::invokeMethod(
            qApp,
            [job, content, cancelled] {
                if (job && !cancelled->load() && !job->m_done) {
                    job->m_done = true;
                    Q_EMIT job->finished(content, false);
                }
            },
            Qt::QueuedConnection);
    });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    m_thread = thread;
    thread->start();
}

void DocumentReadJob::cancel()
{
    if (m_done)
        return;
    m_cancelled->store(true);
    m_done = true;
    Q_EMIT finished({}, true);
}

} // namespace tallymere
