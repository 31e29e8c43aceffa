#pragma once

#include "core/Result.h"
#include "goals/OffListTriage.h"
#include "store/StoreConnection.h"

#include <QStringList>

namespace tallymere
{

// The off-list types of the target texts' stored rows: the tokens at the
// out-of-list level (ignored words are known, not off-list), grouped by
// token_lc when ignoreCase is true, else by token, with their frequency,
// range and capitalisation within sentences, read in one pass over profile.
// A token is at a sentence start when it is the first of its text or when
// the text before it ends a sentence (CapitalisationRule::endsSentence);
// capitalisation is judged on the stored token, the text's own spelling,
// whatever ignoreCase is. A target path not in the registry adds nothing.
// Fails with the store's message.
Result<OffListTriage> compute_off_list_triage(
    StoreConnection &connection, const QStringList &targetPaths, bool ignoreCase);

} // namespace tallymere
