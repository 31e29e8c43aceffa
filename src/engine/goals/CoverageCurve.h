#pragma once

#include "formats/TableFormats.h"
#include "goals/CoverageGoals.h"

namespace tallymere
{

// The coverage curve as a table, the header first ("text", then the levels
// "0" to "n"): one row per text and one for the set (TOTAL), each giving the
// cumulative token coverage in percent, two decimals, with ignored words known
// (level 0) and then lists 1 to j known (level j). The last value is 100 less
// the off-list share; a text without tokens reads 0.00 throughout.
TextRows coverage_curve_rows(const CoverageGoals &goals);

} // namespace tallymere
