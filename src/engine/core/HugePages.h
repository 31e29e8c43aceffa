#pragma once

#include <cstddef>

namespace tallymere
{

// The per-row arrays of a long text are touched page by page as they fill, and
// on some machines each first touch of a page costs microseconds: a million rows
// touch thousands of pages. Backed by huge pages, the same array is touched a
// few dozen times.
namespace HugePages
{

// Blocks smaller than this are left alone: they would gain at most a page or two.
constexpr std::size_t kMinimumBytes = std::size_t(4) << 20;

// Asks the system to back the whole pages inside [data, data + bytes) with huge
// pages when they are first touched. Only advice: where the system has no such
// pages, or for a block under kMinimumBytes, nothing changes.
void advise(const void *data, std::size_t bytes);

} // namespace HugePages

} // namespace tallymere
