#pragma once

#include "core/Result.h"
#include "store/StoreConnection.h"

#include <QStringList>

namespace tallymere
{

// Removes the profile rows and then the registration of texts, so that a
// forgotten text counts in no table; stops at the first store error.
Status forget_texts(StoreConnection &connection, const QStringList &paths);

} // namespace tallymere
