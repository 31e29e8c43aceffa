#pragma once

#include "core/Result.h"

#include <QDateTime>
#include <QString>

#include <memory>

class QLockFile;

namespace tallymere
{

// An exclusive hold on a store file for as long as the object lives (or
// until unlock). Two locks are taken, both before the store is opened:
// - a lock file beside the store, "<store>.lock", that names the process
//   holding it (its id, program and host), so that a refusal can say who
//   holds the store and since when. A lock left by a process of this host
//   that has ended is taken over; a lock is never taken over for its age, so
//   a long run keeps its store. A lock naming another host cannot be judged
//   from here: takeOver removes it when the user says that its run has ended.
// - a lock on the store file itself, which the system holds for the file
//   whatever name it was opened by (a hard link, another spelling) and
//   releases when the process ends.
class StoreLock
{
public:
    // Why the last tryLock or takeOver failed.
    enum class Refusal {
        None,
        Held, // a live process of this host holds the lock file
        HeldUnderAnotherName, // another process holds the store file under another of its names
        HeldOnAnotherHost, // the lock file names a process of another host: see takeOver
        CannotLock, // the lock file or the store file cannot be made or opened
    };

    // Who holds a lock file, as it says.
    struct Holder {
        qint64 pid = 0;
        QString program;
        QString host;
        QDateTime since; // when the lock file was written
    };

    StoreLock();
    ~StoreLock();
    StoreLock(const StoreLock &) = delete;
    StoreLock &operator=(const StoreLock &) = delete;

    // The file that a store path names: its symbolic links followed to the
    // file they end at, a link to a file that does not exist yet included (the
    // store is made there), with its folder's links resolved too.
    static QString storeLocation(const QString &storePath);
    // The lock file of a store: its location with ".lock" appended, so that
    // every spelling of one store shares one lock file.
    static QString lockPathFor(const QString &storePath);

    // Takes the lock at once or fails without waiting. The error says that the
    // store is in use and, when the lock file tells, by which process (its id,
    // program and host) since when, or gives the cause when the lock cannot be
    // taken ("permission denied" first where that is the cause). A lock already
    // held by this object is released first.
    Status tryLock(const QString &storePath);
    // Removes a lock file that names a process of another host, then takes the
    // lock as tryLock does: for a lock left by a crash on another computer
    // that shares the folder. A store held by a live process of this host is
    // still refused.
    Status takeOver(const QString &storePath);
    void unlock();
    bool isLocked() const;
    // The lock file held, empty when none.
    QString lockPath() const;

    // Why the last tryLock or takeOver failed; None after a success.
    Refusal refusal() const { return m_refusal; }
    // The holder named by the lock file that refused the last tryLock, when it names one.
    const Holder &holder() const { return m_holder; }

private:
    Status lock(const QString &storePath, bool takeOver);
    // The lock on the store file itself; false with m_refusal set when refused.
    Status lockStoreFile(const QString &storePath, const QString &location);

    std::unique_ptr<QLockFile> m_lock;
    QString m_lockPath;
    int m_storeFile = -1;
    Refusal m_refusal = Refusal::None;
    Holder m_holder;
};

} // namespace tallymere
