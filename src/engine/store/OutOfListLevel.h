#pragma once

#include "config/ConfigField.h"
#include "core/Result.h"

#include <optional>

namespace tallymere
{

class StoreConnection;

// The level of a word in no level list and not ignored. With n level lists,
// levels 0 to n-1 are the lists, n is the ignore list and n+1 is out of the
// lists. The colour table holds one row for each of them (and -1 for the text
// before a text's first token), so its largest level is the out-of-list level.
namespace OutOfListLevel
{

// The out-of-list level with this many level lists.
int forListCount(int listCount);
// The number of level lists whose out-of-list level this is (0 at the least).
int listCount(int outLevel);
// The out-of-list level of a colour table built from these pairs: their largest
// level; absent without a level from 0. For a view that must not wait for the store.
std::optional<int> ofPairs(const LevelColorPairs &pairs);
// The out-of-list level of the store's colour table by the same rule; absent
// when the table has no level from 0.
Result<std::optional<int>> read(StoreConnection &connection);

} // namespace OutOfListLevel

} // namespace tallymere
