#pragma once

#include <QtGlobal>

#include <chrono>
#include <optional>

#if defined(Q_OS_UNIX)
#include <time.h>
#endif

namespace tallymere
{

// The time the searches of one text may take: a deadline looked at once every
// CheckEvery searches, so that reading the clock costs next to nothing beside
// the searches themselves, while a definition whose every search is slow
// still stops within a few searches of its deadline. The time is this
// thread's own processor time: a machine busy with other work makes the
// searches take longer on the clock, not cost more, and does not cut a text
// that an idle machine would cut in time. The wall clock (cheap to read) is
// looked at first; the processor time only once the wall-clock deadline has
// passed.
class SearchBudget
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int CheckEvery = 16;

    explicit SearchBudget(std::chrono::nanoseconds allowed)
        : m_allowed(allowed)
        , m_cpuStart(threadCpuTime())
        , m_deadline(Clock::now() + allowed)
    {
    }

    // Counts one search; false once the allowance is spent.
    bool spend()
    {
        if (++m_searches % CheckEvery != 0)
            return true;
        if (Clock::now() <= m_deadline)
            return true;
        const std::optional<std::chrono::nanoseconds> now = threadCpuTime();
        if (!now || !m_cpuStart)
            return false;
        const std::chrono::nanoseconds used = *now - *m_cpuStart;
        if (used >= m_allowed)
            return false;
        // Other work held the processor: the rest of the allowance from now.
        m_deadline = Clock::now() + (m_allowed - used);
        return true;
    }

    qint64 searches() const { return m_searches; }

    // The processor time of the calling thread, where the system tells it.
    static std::optional<std::chrono::nanoseconds> threadCpuTime()
    {
#if defined(Q_OS_UNIX)
        timespec now {};
        if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0)
            return std::nullopt;
        return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
#else
        return std::nullopt;
#endif
    }

private:
    std::chrono::nanoseconds m_allowed;
    std::optional<std::chrono::nanoseconds> m_cpuStart;
    Clock::time_point m_deadline;
    qint64 m_searches = 0;
};

} // namespace tallymere
