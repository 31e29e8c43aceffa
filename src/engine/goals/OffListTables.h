#pragma once

#include "formats/TableFormats.h"
#include "goals/OffListTriage.h"

namespace tallymere
{

// The off-list table, the header first: rank, type, frequency, range, the
// occurrences within sentences and the share of them that are capitalised in
// percent with two decimals (empty for a type met only at sentence starts),
// and, when they were looked up, the simpler words.
TextRows off_list_rows(const OffListTriage &triage);

inline QString offListSimplerWordsHeader()
{
    return QStringLiteral("Simpler words");
}

} // namespace tallymere
