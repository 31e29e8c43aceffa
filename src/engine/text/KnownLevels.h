#pragma once

#include <QtGlobal>

#include <optional>

namespace tallymere
{

// The lists a reader is taken to know, counted from the first: with known = N,
// levels 0 to N-1 are known, and so is the ignore list (level outLevel - 1,
// outLevel being the out-of-list level).
namespace KnownLevels
{

// How many lists are known unless the user says otherwise.
inline constexpr int kDefault = 2;

// Whether a word at the level (none: in no list) is above the known lists: in
// a later list or out of the lists. With more lists known than loaded, the
// words out of the lists are still above them.
bool isAbove(std::optional<qint64> level, qint64 known, qint64 outLevel);

} // namespace KnownLevels

} // namespace tallymere
