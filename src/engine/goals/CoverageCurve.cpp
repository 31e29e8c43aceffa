/*
 * Lays out the cumulative coverage from the coverage goals as rows: a header of levels 0 to
 * listCount, then one row per text and a TOTAL row for the set, each value formatted by
 * goalsPercent.
 */
#include "goals/CoverageCurve.h"

#include "goals/GoalsTables.h"

namespace tallymere
{

TextRows coverage_curve_rows(const CoverageGoals &goals)
{
    TextRows rows;
    QStringList header { QStringLiteral("text") };
    for (int level = 0; level <= goals.listCount; ++level)
        header.append(QString::number(level));
    rows.append(header);
    const auto add = [&rows, &goals](const QString &label, const TextGoals &text) {
        QStringList row { label };
        for (int level = 0; level <= goals.listCount; ++level)
            row.append(goalsPercent(text.levelCoverage.value(level)));
        rows.append(row);
    };
    for (const TextGoals &text : goals.texts)
        add(text.path, text);
    add(goalsSetLabel(), goals.set);
    return rows;
}

} // namespace tallymere
