/*
 * Asks Linux to back large blocks with huge pages through madvise. On other systems, or where
 * MADV_HUGEPAGE is undefined, advise does nothing.
 */
#include "core/HugePages.h"

#include <QtGlobal>

#include <cstdint>

#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace tallymere
{

void HugePages::advise(const void *data, std::size_t bytes)
{
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
    if (!data || bytes < kMinimumBytes)
        return;
    const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    // Rounds the start up and the end down to page boundaries. For example, with 4096-byte pages,
    // start 0x1010 gives first 0x2000, so only whole pages are advised.
    const std::uintptr_t first = (start + pageSize - 1) & ~(pageSize - 1);
    const std::uintptr_t end = (start + bytes) & ~(pageSize - 1);
    if (end > first) {
        // Advice the system may decline; the block works the same either way.
        (void)madvise(reinterpret_cast<void *>(first), end - first, MADV_HUGEPAGE);
    }
#else
    Q_UNUSED(data);
    Q_UNUSED(bytes);
#endif
}

} // namespace tallymere
