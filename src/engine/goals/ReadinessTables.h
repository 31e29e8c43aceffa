#pragma once

#include "formats/TableFormats.h"
#include "goals/Readiness.h"

namespace tallymere
{

// The cell of a threshold the loaded lists never reach.
inline QString beyondListsLabel()
{
    return QStringLiteral("beyond the lists");
}

// The readiness table, the header first, one row per text: the text, its
// tokens, its cumulative coverage in percent at lists 1 to n (coverage_1_%
// ...), then for 95 % and 98 % the first list that reaches it (its number, or
// "beyond the lists") and that list's name, then MTLD and HD-D. Percentages
// and measures have two decimals; a text without tokens has empty levels, and
// a measure without a value is an empty cell.
TextRows readiness_rows(const Readiness &readiness);

} // namespace tallymere
