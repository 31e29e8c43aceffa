#pragma once

#include "core/Result.h"

#include <QString>

#include <memory>

class QLockFile;

namespace tallymere
{

// An exclusive hold on a store file for as long as the object lives (or
// until unlock): a lock file beside the store, "<store>.lock", that every
// program working on the store takes before it opens it. A lock left by a
// process that has ended is taken over; a lock is never taken over for its
// age, so a long run keeps its store.
class StoreLock
{
public:
    StoreLock();
    ~StoreLock();
    StoreLock(const StoreLock &) = delete;
    StoreLock &operator=(const StoreLock &) = delete;

    // The lock file of a store: its path with ".lock" appended, the store's
    // symbolic links resolved first so that every spelling of one store
    // shares one lock.
    static QString lockPathFor(const QString &storePath);

    // Takes the lock at once or fails without waiting. The error says that the
    // store is in use and, when the lock file tells, by which process (its id
    // and host), or gives the system's message when the lock file cannot be
    // written. A lock already held by this object is released first.
    Status tryLock(const QString &storePath);
    void unlock();
    bool isLocked() const;
    // The lock file held, empty when none.
    QString lockPath() const;

private:
    std::unique_ptr<QLockFile> m_lock;
    QString m_lockPath;
};

} // namespace tallymere
