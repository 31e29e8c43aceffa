#include "store/StoreLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tallymere
{

namespace
{
// The links followed in one store path, as the system bounds them.
constexpr int kMaxLinks = 40;

#ifdef Q_OS_UNIX
// The byte of the store file that the store lock holds: far from the bytes
// the store's own locking uses (just past its first gigabyte), so that the
// two never meet.
constexpr off_t kLockByte = 0x7fff0000;
#endif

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

// The path with its folder's links resolved, when the folder exists.
QString withCanonicalFolder(const QString &path)
{
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : folder + QLatin1Char('/') + info.fileName();
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

bool isOtherHost(const QString &host)
{
    return !host.isEmpty() && host != QSysInfo::machineHostName();
}
} // namespace

StoreLock::StoreLock() = default;

StoreLock::~StoreLock()
{
    unlock();
}

QString StoreLock::storeLocation(const QString &storePath)
{
    QString path = withCanonicalFolder(storePath);
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        const QFileInfo info(path);
        if (!info.isSymLink())
            break;
        // The target, made absolute against the link's own (resolved) folder.
        path = withCanonicalFolder(info.symLinkTarget());
    }
    return path;
}

QString StoreLock::lockPathFor(const QString &storePath)
{
    return storeLocation(storePath) + QStringLiteral(".lock");
}

Status StoreLock::tryLock(const QString &storePath)
{
    return lock(storePath, false);
}

Status StoreLock::takeOver(const QString &storePath)
{
    return lock(storePath, true);
}

Status StoreLock::lock(const QString &storePath, bool takeOver)
{
    unlock();
    m_refusal = Refusal::None;
    m_holder = Holder();
    const QString location = storeLocation(storePath);
    const QString path = location + QStringLiteral(".lock");
    auto lock = std::make_unique<QLockFile>(path);
    // Only a lock whose process has ended is stale: a run may hold its store
    // for hours.
    lock->setStaleLockTime(0);
    bool locked = tryLockAsRunningProgram(*lock);
    const auto readHolder = [&] {
        m_holder = Holder();
        if (!lock->getLockInfo(&m_holder.pid, &m_holder.host, &m_holder.program))
            m_holder = Holder();
        else
            m_holder.since = QFileInfo(path).lastModified();
    };
    if (!locked && takeOver && lock->error() == QLockFile::LockFailedError) {
        readHolder();
        // Only a lock of another host is removed: one of this host is judged
        // by its process, and its holder, when alive, keeps it.
        if (isOtherHost(m_holder.host) && lock->removeStaleLockFile())
            locked = tryLockAsRunningProgram(*lock);
    }
    if (!locked) {
        if (lock->error() == QLockFile::LockFailedError) {
            readHolder();
            const QString since = m_holder.since.isValid()
                ? QStringLiteral(" since ") + m_holder.since.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss t"))
                : QString();
            if (m_holder.pid > 0 && isOtherHost(m_holder.host)) {
                m_refusal = Refusal::HeldOnAnotherHost;
                return Status::failure(
                    QStringLiteral("The store %1 is locked by process %2%3 on the computer %4%5 (lock file %6). "
                                   "If that run has ended there (after a crash, say), the lock can be taken over.")
                        .arg(native(storePath), QString::number(m_holder.pid),
                            m_holder.program.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(m_holder.program),
                            m_holder.host, since, native(path)));
            }
            QString holder = QStringLiteral(" by another process");
            if (m_holder.pid > 0) {
                holder = QStringLiteral(" by process %1").arg(m_holder.pid);
                if (!m_holder.program.isEmpty())
                    holder += QStringLiteral(" (%1)").arg(m_holder.program);
                if (!m_holder.host.isEmpty())
                    holder += QStringLiteral(" on %1").arg(m_holder.host);
                holder += since;
            }
            m_refusal = Refusal::Held;
            return Status::failure(QStringLiteral("The store %1 is in use%2 (lock file %3). Wait until that run ends, "
                                                  "or use another store.")
                                       .arg(native(storePath), holder, native(path)));
        }
        m_refusal = Refusal::CannotLock;
        const QString folder = QFileInfo(path).absolutePath();
        if (!QFileInfo(folder).isDir()) {
            // The folder could not be made: say why when the folder it goes in cannot be written.
            QString parent = folder;
            while (!QFileInfo(parent).exists() && !QDir(parent).isRoot())
                parent = QFileInfo(parent).absolutePath();
            if (QFileInfo(parent).isDir() && !QFileInfo(parent).isWritable()) {
                return Status::failure(QStringLiteral("Permission denied: the store %1 cannot be locked, as the "
                                                      "folder %2 cannot be created in %3.")
                                           .arg(native(storePath), native(folder), native(parent)));
            }
        }
        if (lock->error() == QLockFile::PermissionError) {
            return Status::failure(QStringLiteral("Permission denied: the store %1 cannot be locked, as its lock file "
                                                  "%2 cannot be created in the folder %3.")
                                       .arg(native(storePath), native(path), native(folder)));
        }
        const QString reason = QFileInfo(folder).isDir()
            ? QStringLiteral("it cannot be written")
            : QStringLiteral("the folder %1 does not exist").arg(native(folder));
        return Status::failure(QStringLiteral("The store %1 cannot be locked: its lock file %2 cannot be created (%3).")
                                   .arg(native(storePath), native(path), reason));
    }
    if (const Status held = lockStoreFile(storePath, location); !held.ok())
        return held; // the lock file goes with lock
    m_lock = std::move(lock);
    m_lockPath = path;
    return {};
}

Status StoreLock::lockStoreFile(const QString &storePath, const QString &location)
{
#ifdef Q_OS_UNIX
    // Never blocks, whatever the path names.
    const int fd = ::open(QFile::encodeName(location).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    const auto failure = [&](int error) {
        m_refusal = Refusal::CannotLock;
        if (error == EACCES || error == EPERM || error == EROFS)
            return Status::failure(
                QStringLiteral("Permission denied: the store %1 cannot be opened for writing.").arg(native(storePath)));
        return Status::failure(QStringLiteral("The store %1 cannot be opened: %2.")
                                   .arg(native(storePath), QString::fromLocal8Bit(std::strerror(error))));
    };
    if (fd < 0)
        return failure(errno);
    struct stat status {
    };
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        m_refusal = Refusal::CannotLock;
        return Status::failure(
            QStringLiteral("The store %1 cannot be opened: it is not a regular file.").arg(native(storePath)));
    }
#ifdef F_OFD_SETLK
    // A lock of the open file, not of the process: closing another handle of
    // the file (the store's own connections) never releases it.
    struct flock range {
    };
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_start = kLockByte;
    range.l_len = 1;
    const bool held = ::fcntl(fd, F_OFD_SETLK, &range) == 0;
#else
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
#endif
    if (!held) {
        const int error = errno;
        ::close(fd);
        if (error != EAGAIN && error != EACCES && error != EWOULDBLOCK)
            return failure(error);
        m_refusal = Refusal::HeldUnderAnotherName;
        return Status::failure(QStringLiteral("The store %1 is in use by another process, which opened the same file "
                                              "under another name (a hard link or another path to it). Wait until "
                                              "that run ends, or use another store.")
                                   .arg(native(storePath)));
    }
    m_storeFile = fd;
#else
    Q_UNUSED(storePath);
    Q_UNUSED(location);
#endif
    return {};
}

void StoreLock::unlock()
{
#ifdef Q_OS_UNIX
    if (m_storeFile >= 0)
        ::close(m_storeFile);
#endif
    m_storeFile = -1;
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
