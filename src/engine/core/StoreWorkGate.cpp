#include "core/StoreWorkGate.h"

#include <algorithm>

namespace tallymere
{

StoreWorkGate::StoreWorkGate(QObject *parent)
    : QObject(parent)
{
}

void StoreWorkGate::begin()
{
    if (m_running++ == 0)
        Q_EMIT busyChanged(true);
}

void StoreWorkGate::finish()
{
    if (m_running == 0)
        return;
    if (--m_running > 0)
        return;
    Q_EMIT busyChanged(false);
    drain();
}

bool StoreWorkGate::run(QObject *context, std::function<void()> command, const QString &key)
{
    // While queued commands are run, a command given by one of them is a step
    // of it and runs at once, before the commands queued after it.
    if (!isBusy() && (m_queue.empty() || m_draining)) {
        command();
        return true;
    }
    const bool alreadyQueued = !key.isEmpty()
        && std::any_of(m_queue.begin(), m_queue.end(), [&key](const Queued &queued) { return queued.key == key; });
    if (!alreadyQueued)
        m_queue.push_back({ QPointer<QObject>(context), std::move(command), key });
    Q_EMIT commandQueued();
    return false;
}

void StoreWorkGate::drain()
{
    if (m_draining)
        return;
    m_draining = true;
    while (!isBusy() && !m_queue.empty()) {
        Queued next = std::move(m_queue.front());
        m_queue.erase(m_queue.begin());
        if (next.context)
            next.command();
    }
    m_draining = false;
}

} // namespace tallymere
