#pragma once

#include <QtGlobal>

#include <chrono>

namespace tallymere
{

// The time the searches of one text may take: a deadline looked at once every
// CheckEvery searches, so that reading the clock costs next to nothing beside
// the searches themselves, while a definition whose every search is slow
// still stops within a few searches of its deadline.
class SearchBudget
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int CheckEvery = 16;

    explicit SearchBudget(std::chrono::nanoseconds allowed)
        : m_deadline(Clock::now() + allowed)
    {
    }

    // Counts one search; false once the deadline has passed.
    bool spend()
    {
        if (++m_searches % CheckEvery != 0)
            return true;
        return Clock::now() <= m_deadline;
    }

    qint64 searches() const { return m_searches; }

private:
    Clock::time_point m_deadline;
    qint64 m_searches = 0;
};

} // namespace tallymere
