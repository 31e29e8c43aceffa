#pragma once

#include "core/Result.h"
#include "goals/Readiness.h"
#include "store/StoreConnection.h"

namespace tallymere
{

// The readiness of each target text over the tagged texts of the store: its
// token count, its cumulative coverage at each list, the first list at which
// that coverage reaches 95 % and 98 % (counted as the coverage goals count
// them, ignored words known), and its MTLD and HD-D over its stored tokens in
// text order, compared as token_lc when ignoreCase is true, else as token. A
// target path not in the registry counts as a text without tokens. Fails with
// the store's message.
Result<Readiness> compute_readiness(StoreConnection &connection, const QStringList &targetPaths, bool ignoreCase);

} // namespace tallymere
