#pragma once

#include "core/Result.h"
#include "store/StoreConnection.h"

namespace tallymere
{

// Whether a kept store holds the tables of one run that ended. A run marks its
// store as being written when it opens it and as complete only when it ends,
// so that a store left by a run that was stopped or crashed on the way (its
// new base tables beside an earlier run's statistics) says so when it is
// opened again. The mark is the database header's user version.
class StoreCompletion
{
public:
    enum class State {
        Unmarked, // a new store, or one no run has marked
        Incomplete, // a run began writing it and did not end
        Complete, // the last run that wrote it ended
    };

    static Result<State> state(StoreConnection &connection);
    // At a run's start, before it writes anything.
    static Status markIncomplete(StoreConnection &connection);
    // When the run ends.
    static Status markComplete(StoreConnection &connection);
};

} // namespace tallymere
