/*
 * Forgets texts in two steps, profile rows before registry rows, and the first failing step ends
 * the call.
 */
#include "profiling/ForgetTexts.h"

#include "profiling/CreateProfileTable.h"
#include "store/FileHashTableManager.h"

namespace tallymere
{

Status forget_texts(StoreConnection &connection, const QStringList &paths)
{
    // An empty list touches no table and succeeds.
    if (paths.isEmpty())
        return {};
    if (const Status rows = CreateProfileTable(connection).delete_entries(paths); !rows.ok())
        return rows;
    return FileHashTableManager(connection).delete_entries(paths);
}

} // namespace tallymere
