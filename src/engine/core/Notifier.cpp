/*
 * Times each operation with one clock. beginOperation restarts the clock, and both endOperation
 * and emitTimeTaken report the nanoseconds elapsed since then, converted to seconds.
 */
#include "core/Notifier.h"

namespace tallymere
{

Notifier::Notifier(QObject *parent)
    : QObject(parent)
{
    m_clock.start();
}

void Notifier::beginOperation()
{
    m_clock.restart();
    Q_EMIT signalProgress(0);
}

void Notifier::emitTimeTaken()
{
    Q_EMIT signalTime(timeTakenLabel(), static_cast<double>(m_clock.nsecsElapsed()) / 1e9);
}

void Notifier::endOperation()
{
    emitTimeTaken();
    Q_EMIT signalFinished();
}

} // namespace tallymere
