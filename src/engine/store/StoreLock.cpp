#include "store/StoreLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>

namespace tallymere
{

namespace
{
// The lock file names the program that holds it, and a lock whose process id
// now runs a program of another name counts as stale. That name is the
// application name, which is not the executable's ("Tallymere" for
// tallymere-cli): the lock is taken under the executable's name so that a
// live holder is never taken for a stale one.
bool tryLockAsRunningProgram(QLockFile &lock)
{
    if (!QCoreApplication::instance())
        return lock.tryLock(0);
    const QString applicationName = QCoreApplication::applicationName();
    const QString executable = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (executable.isEmpty() || executable == applicationName)
        return lock.tryLock(0);
    QCoreApplication::setApplicationName(executable);
    const bool locked = lock.tryLock(0);
    QCoreApplication::setApplicationName(applicationName);
    return locked;
}
} // namespace

StoreLock::StoreLock() = default;

StoreLock::~StoreLock() = default;

QString StoreLock::lockPathFor(const QString &storePath)
{
    const QFileInfo info(storePath);
    const QString canonical = info.canonicalFilePath();
    const QString store = canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
    return store + QStringLiteral(".lock");
}

Status StoreLock::tryLock(const QString &storePath)
{
    unlock();
    const QString path = lockPathFor(storePath);
    auto lock = std::make_unique<QLockFile>(path);
    // Only a lock whose process has ended is stale: a run may hold its store
    // for hours.
    lock->setStaleLockTime(0);
    if (tryLockAsRunningProgram(*lock)) {
        m_lock = std::move(lock);
        m_lockPath = path;
        return {};
    }
    if (lock->error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString host;
        QString application;
        QString holder;
        if (lock->getLockInfo(&pid, &host, &application) && pid > 0) {
            holder = QStringLiteral(" by process %1").arg(pid);
            if (!application.isEmpty())
                holder += QStringLiteral(" (%1)").arg(application);
            if (!host.isEmpty())
                holder += QStringLiteral(" on %1").arg(host);
        } else {
            holder = QStringLiteral(" by another process");
        }
        return Status::failure(QStringLiteral("The store %1 is in use%2 (lock file %3). Wait until that run ends, "
                                              "or use another store.")
                                   .arg(QDir::toNativeSeparators(storePath), holder, QDir::toNativeSeparators(path)));
    }
    const QString reason = lock->error() == QLockFile::PermissionError ? QStringLiteral("permission denied")
                                                                       : QStringLiteral("it cannot be written");
    return Status::failure(QStringLiteral("The store %1 cannot be locked: its lock file %2 cannot be created (%3).")
                               .arg(QDir::toNativeSeparators(storePath), QDir::toNativeSeparators(path), reason));
}

void StoreLock::unlock()
{
    m_lock.reset();
    m_lockPath.clear();
}

bool StoreLock::isLocked() const
{
    return m_lock != nullptr;
}

QString StoreLock::lockPath() const
{
    return m_lockPath;
}

} // namespace tallymere
