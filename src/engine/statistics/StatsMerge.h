#pragma once

#include "core/Result.h"
#include "statistics/StatsPartial.h"
#include "statistics/StatsUpdate.h"
#include "store/StoreConnection.h"

#include <QList>
#include <QStringList>

namespace tallymere
{

// The merge of the partial files of one corpus (StatsPartial) into the six
// statistics tables, the same tables one update over the whole target list
// gives, without the texts.
namespace StatsMerge
{

// Reads the partials and checks that they are every shard of one corpus, once
// each, made with one list set and the same settings; gives them in shard
// order, or the first fault met.
Result<QList<StatsPartialHeader>> check(const QStringList &paths);

// Takes the level lists, the level colours, the registry and the counted rows
// of the checked partials into the store (which holds the base tables), tells
// the observer of each text that could not be read as the update told it, then
// runs the builders as update_statistics does. A store error while the
// partials are read fails the merge.
Result<StatsUpdateReport> merge(StoreConnection &connection, const QList<StatsPartialHeader> &partials,
    StatsBuildOptions options, StatsUpdateObserver *observer = nullptr);

} // namespace StatsMerge

} // namespace tallymere
