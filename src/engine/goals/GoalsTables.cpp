/*
 * Builds the text tables for the coverage goals: the pre-teach table of one text or of the set,
 * and the summary with one row per goal of each text followed by the set's rows.
 */
#include "goals/GoalsTables.h"

namespace tallymere
{

QString goalsPercent(double value)
{
    // Fixed notation with two decimals, so 7.5 reads "7.50".
    return QString::number(value, 'f', 2);
}

TextRows pre_teach_rows(const CoverageGoals &goals, const TextGoals &text)
{
    TextRows rows;
    rows.append({ QStringLiteral("rank"),
        goals.unit == GoalUnit::Headwords ? QStringLiteral("headword") : QStringLiteral("type"),
        QStringLiteral("level"), QStringLiteral("list"), QStringLiteral("freq"), QStringLiteral("range"),
        QStringLiteral("coverage_%") });
    for (qsizetype i = 0; i < text.preTeach.size(); ++i) {
        const PreTeachUnit &unit = text.preTeach.at(i);
        // Rank counts from 1; levels past the lists read "off-list" in both the level and the list
        // column.
        rows.append({ QString::number(i + 1), unit.unit, goals.levelLabel(unit.level), goals.listLabel(unit.level),
            QString::number(unit.frequency), QString::number(unit.range), goalsPercent(unit.coverage) });
    }
    return rows;
}

TextRows goals_summary_rows(const CoverageGoals &goals)
{
    TextRows rows;
    rows.append({ QStringLiteral("text"), QStringLiteral("tokens"), QStringLiteral("known_%"), QStringLiteral("goal_%"),
        QStringLiteral("units_needed"), QStringLiteral("lists_needed") });
    const auto add = [&rows](const QString &label, const TextGoals &text) {
        for (const GoalOutcome &goal : text.goals) {
            rows.append(
                { label, QString::number(text.tokens), goalsPercent(text.knownCoverage), QString::number(goal.goal),
                    goal.unitsNeeded == GoalOutcome::kNotReached ? QString() : QString::number(goal.unitsNeeded),
                    goal.levelReached == GoalOutcome::kNotReached ? QStringLiteral("not reached with the loaded lists")
                                                                  : QString::number(goal.levelReached) });
        }
    };
    for (const TextGoals &text : goals.texts)
        add(text.path, text);
    add(goalsSetLabel(), goals.set);
    return rows;
}

} // namespace tallymere
