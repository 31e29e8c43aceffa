/*
 * Keeps one process-wide atomic counter for each Rebuild kind, created on first use inside
 * counts(). The counters are updated and read with relaxed ordering, so they give totals but no
 * ordering with other memory. reset sets them back to zero between tests.
 */
#include "core/RebuildCounter.h"

#include <QStringList>

#include <array>
#include <atomic>

namespace tallymere
{

namespace RebuildCounter
{

namespace
{
// Must equal the number of Rebuild enumerators and of names in summary; at() throws for an index
// past it.
constexpr std::size_t kKinds = 6;

std::array<std::atomic<int>, kKinds> &counts()
{
    static std::array<std::atomic<int>, kKinds> values {};
    return values;
}
} // namespace

void add(Rebuild rebuild)
{
    counts().at(static_cast<std::size_t>(rebuild)).fetch_add(1, std::memory_order_relaxed);
}

int count(Rebuild rebuild)
{
    return counts().at(static_cast<std::size_t>(rebuild)).load(std::memory_order_relaxed);
}

void reset()
{
    for (std::atomic<int> &value : counts())
        value.store(0, std::memory_order_relaxed);
}

QString summary()
{
    // The names are in enumerator order, so index i names the kind whose value is i.
    static const char *const names[kKinds]
        = { "level colours", "level lists", "profile", "file registry", "ignore set", "statistics" };
    QStringList parts;
    for (std::size_t i = 0; i < kKinds; ++i)
        parts << QStringLiteral("%1 %2").arg(QLatin1String(names[i])).arg(counts().at(i).load());
    return parts.join(QStringLiteral(", "));
}

} // namespace RebuildCounter

} // namespace tallymere
