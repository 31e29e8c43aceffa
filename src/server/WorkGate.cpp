/*
 * Counts active and waiting callers under one mutex. enter grants a free slot, refuses when the
 * queue is full, or waits for a slot until maxWait has passed; leave frees a slot and wakes one
 * waiter.
 */
#include "WorkGate.h"

namespace tallymere
{

WorkGate::WorkGate(int maxActive, int maxQueued, std::chrono::milliseconds maxWait)
    : m_maxActive(maxActive)
    , m_maxQueued(maxQueued)
    , m_maxWait(maxWait)
{
}

WorkGate::Admission WorkGate::enter()
{
    std::unique_lock lock(m_mutex);
    if (m_active < m_maxActive) {
        ++m_active;
        return Admission::Granted;
    }
    if (m_waiting >= m_maxQueued)
        return Admission::QueueFull;
    ++m_waiting;
    // The predicate absorbs spurious wakeups; the call returns false only when time ran out with
    // no slot free.
    const bool turn = m_freed.wait_for(lock, m_maxWait, [this] { return m_active < m_maxActive; });
    --m_waiting;
    if (!turn)
        return Admission::TimedOut;
    ++m_active;
    return Admission::Granted;
}

int WorkGate::waiting()
{
    const std::lock_guard lock(m_mutex);
    return m_waiting;
}

void WorkGate::leave()
{
    {
        const std::lock_guard lock(m_mutex);
        --m_active;
    }
    m_freed.notify_one();
}

} // namespace tallymere
