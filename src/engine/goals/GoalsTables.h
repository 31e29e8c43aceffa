#pragma once

#include "formats/TableFormats.h"
#include "goals/CoverageGoals.h"

namespace tallymere
{

// The label of the set in the tables.
inline QString goalsSetLabel()
{
    return QStringLiteral("TOTAL");
}

// The pre-teach table of a text or of the set, the header first: rank, unit,
// level (list number or "off-list"), list, frequency, range and cumulative
// coverage in percent with two decimals.
TextRows pre_teach_rows(const CoverageGoals &goals, const TextGoals &text);

// The summary, the header first: one row per text and goal, then the set's:
// the text, its tokens, its coverage with the known lists, the goal, the units
// to pre-teach and the list at which adding whole lists reaches the goal
// ("not reached with the loaded lists" when none does).
TextRows goals_summary_rows(const CoverageGoals &goals);

// The coverage in the tables' form: two decimals.
QString goalsPercent(double value);

} // namespace tallymere
