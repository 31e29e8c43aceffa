#pragma once

#include "core/Result.h"

#include <QString>

class QWidget;

namespace tallymere
{

class StoreLock;

// What a starting window does when its store is locked: a store held on this
// computer is waited for, a lock naming a process of another computer (left
// by a crash there on a shared folder, say) is shown with its holder and taken
// over once the user agrees, and any other refusal ends the start with a
// message that leads with its cause.
class StoreLockPrompt
{
public:
    // Whether waiting may free the store: a live process of this computer holds
    // its lock file (a window that is starting takes the store before it listens).
    static bool mayFreeSoon(const StoreLock &lock);

    // After a refusal: when the lock names a process of another computer, asks
    // whether to take it over and does so when the user agrees. Gives the
    // lock's status afterwards (refused unchanged otherwise).
    static Status offerTakeOver(QWidget *parent, StoreLock &lock, const QString &storePath, const Status &refused);

    // The message of a start that could not take its store.
    static QString startFailure(const StoreLock &lock, const Status &refused);
};

} // namespace tallymere
