#pragma once

#include "core/Result.h"
#include "formats/TableFormats.h"
#include "lists/ListReadError.h"
#include "statistics/StatsUpdate.h"
#include "store/StoreConnection.h"

#include <QString>

namespace tallymere
{

// Writes each statistics table of the store into the folder (which
// must exist) as NAME.tsv, e.g. stats_coverage.tsv: the header labels first
// (row_id included), then the rows in row_id order. A table that cannot be
// written does not stop the others being tried; gives the file paths that
// failed with their errors, which say what failed: "The store could not be
// read: ..." or "The file could not be written: ...". The files replace
// the old ones as one set (OutputSet): after any failure every file keeps
// what it held before, and none of them is written.
//
// A table given in kept (the type and headword tables an update kept in
// memory) is written from there instead of the store: the same file, for any
// number of texts.
ListReadErrors export_stats_tsv(
    StoreConnection &connection, const QString &folder, const FrequencyTables &kept = FrequencyTables());

// Writes the statistics tables as one workbook, a sheet per table titled with
// its tab label, without the row_id column. On any failure (a cell, row count or
// column count the workbook cannot hold, a failed read of the store, the
// writer program) the file at path keeps what it held, and the error names
// the sheet, row and column it stopped at where there is one.
//
// The tables given in kept are written from there. A sheet holds at most
// maxColumns columns (kMaxSheetColumns, the format's own limit, by default): a wider
// table refuses the whole workbook before anything is written, with a message
// naming it, its number of texts and the limit.
Status export_stats_workbook(StoreConnection &connection, const QString &path,
    const FrequencyTables &kept = FrequencyTables(), int maxColumns = kMaxSheetColumns);

} // namespace tallymere
