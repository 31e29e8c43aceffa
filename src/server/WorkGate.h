#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tallymere
{

// Lets a fixed number of requests work at once; the others wait in turn, up
// to a number of waiters and a time, and are then turned away. Safe to call
// from any thread.
class WorkGate
{
public:
    enum class Admission { Granted, QueueFull, TimedOut };

    WorkGate(int maxActive, int maxQueued, std::chrono::milliseconds maxWait);

    // Waits for a turn; Granted means the caller must call leave() when done.
    Admission enter();
    void leave();
    // How many requests wait for their turn now.
    int waiting();

    // A turn held for a scope.
    class Turn
    {
    public:
        explicit Turn(WorkGate &gate)
            : m_gate(gate)
            , m_admission(gate.enter())
        {
        }
        ~Turn()
        {
            if (m_admission == Admission::Granted)
                m_gate.leave();
        }
        Turn(const Turn &) = delete;
        Turn &operator=(const Turn &) = delete;
        Admission admission() const { return m_admission; }

    private:
        WorkGate &m_gate;
        Admission m_admission;
    };

private:
    const int m_maxActive;
    const int m_maxQueued;
    const std::chrono::milliseconds m_maxWait;
    std::mutex m_mutex;
    std::condition_variable m_freed;
    int m_active = 0;
    int m_waiting = 0;
};

} // namespace tallymere
