#pragma once

#include "core/Result.h"
#include "goals/CoverageGoals.h"
#include "store/StoreConnection.h"

namespace tallymere
{

// Computes the coverage goals over the tagged texts of the store: for each
// target text and for their set, the coverage with the known lists, the list
// at which each goal is reached by adding whole lists, and the pre-teach list.
// Counts the stored tokens as the coverage panel does (tokens after a text's
// first row, by their stored level), so the coverage before pre-teaching is
// the panel's. A target path not in the registry counts as a text without
// tokens. Fails with the store's message, or on a goal out of range.
Result<CoverageGoals> compute_coverage_goals(StoreConnection &connection, const CoverageGoalsRequest &request);

} // namespace tallymere
