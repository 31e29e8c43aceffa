#pragma once

#include "core/Result.h"
#include "lists/ListReadError.h"
#include "store/StoreConnection.h"

#include <QString>

namespace tallymere
{

// Writes each of the six statistics tables of the store into the folder (which
// must exist) as NAME.tsv, e.g. stats_coverage.tsv: the header labels first
// (row_id included), then the rows in row_id order. A table that cannot be
// written does not stop the others; gives the file paths that failed with their errors.
ListReadErrors export_stats_tsv(StoreConnection &connection, const QString &folder);

// Writes the six tables as one workbook, a sheet per table titled with its tab
// label, without the row_id column.
Status export_stats_workbook(StoreConnection &connection, const QString &path);

} // namespace tallymere
