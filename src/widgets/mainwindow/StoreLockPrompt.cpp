/*
 * Turns a refused store lock into a decision or a message for a starting window. mayFreeSoon tells
 * whether waiting could help, offerTakeOver asks the user before taking over a lock that names
 * another computer, and startFailure words the refusal that ends the start. All three branch on
 * the lock's refusal kind.
 */
#include "widgets/mainwindow/StoreLockPrompt.h"

#include "store/StoreLock.h"
#include "widgets/shared/Dialogs.h"

namespace tallymere
{

bool StoreLockPrompt::mayFreeSoon(const StoreLock &lock)
{
    return lock.refusal() == StoreLock::Refusal::Held;
}

Status StoreLockPrompt::offerTakeOver(QWidget *parent, StoreLock &lock, const QString &storePath, const Status &refused)
{
    // A status that is ok, or a refusal of any other kind, passes back unchanged and no question
    // is asked.
    if (refused.ok() || lock.refusal() != StoreLock::Refusal::HeldOnAnotherHost)
        return refused;
    const QString question = refused.error()
        + QStringLiteral("\n\nTake the store over? Do so only when Tallymere no longer runs on %1 with this store: "
                         "two programs working on one store mix their texts.")
              .arg(lock.holder().host);
    // Anything but Yes keeps the refusal. No is the default button, so pressing Enter declines.
    if (MessageBox::question(
            parent, QStringLiteral("Information"), question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return refused;
    // The take-over's own status replaces the refusal, whether it succeeds or fails.
    return lock.takeOver(storePath);
}

QString StoreLockPrompt::startFailure(const StoreLock &lock, const Status &refused)
{
    switch (lock.refusal()) {
    case StoreLock::Refusal::Held:
        return QStringLiteral("Tallymere cannot start: another process keeps its store and does not answer.\n")
            + refused.error();
    case StoreLock::Refusal::HeldUnderAnotherName:
        return QStringLiteral("Tallymere cannot start: another process keeps its store.\n") + refused.error();
    case StoreLock::Refusal::HeldOnAnotherHost:
        return QStringLiteral("Tallymere cannot start: its store is locked on another computer.\n") + refused.error();
    // These two fall through to the cause-first message below.
    case StoreLock::Refusal::None:
    case StoreLock::Refusal::CannotLock:
        break;
    }
    // The cause first ("Permission denied: ..."), then what it stops.
    return refused.error() + QStringLiteral("\nTallymere cannot start without its store.");
}

} // namespace tallymere
