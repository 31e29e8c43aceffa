#pragma once

#include "documents/DocumentReader.h"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <memory>

class QThread;

namespace tallymere
{

// Reads one document on a thread of its own, so that a long or hostile
// document never holds the interface. Cancel stops waiting for it: its text,
// when it comes, is dropped.
class DocumentReadJob : public QObject
{
    Q_OBJECT
public:
    explicit DocumentReadJob(const QString &path, QObject *parent = nullptr);
    ~DocumentReadJob() override;

    const QString &path() const { return m_path; }
    void start();
    void cancel();

Q_SIGNALS:
    // The reading ended (also when it was cancelled: then content is empty).
    void finished(const DocumentContent &content, bool cancelled);
    // Pages of a PDF read so far, of all its pages.
    void pageRead(int done, int total);

private:
    QString m_path;
    // Shared with the reading thread, which may outlive the job.
    std::shared_ptr<std::atomic<bool>> m_cancelled = std::make_shared<std::atomic<bool>>(false);
    QPointer<QThread> m_thread;
    bool m_done = false;
};

} // namespace tallymere
