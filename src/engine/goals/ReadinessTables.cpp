/*
 * Turns a Readiness into text rows for the table formats. The header is built from listCount, and
 * each text in readiness.texts gets one row. Percentages and measures are formatted with
 * goalsPercent, and threshold levels are resolved to list names by position.
 */
#include "goals/ReadinessTables.h"

#include "goals/GoalsTables.h"

namespace tallymere
{

namespace
{
QString measureText(const std::optional<double> &value)
{
    return value ? goalsPercent(*value) : QString();
}
} // namespace

TextRows readiness_rows(const Readiness &readiness)
{
    QStringList header { QStringLiteral("text"), QStringLiteral("tokens") };
    for (int level = 1; level <= readiness.listCount; ++level)
        header.append(QStringLiteral("coverage_%1_%").arg(level));
    header << QStringLiteral("level_95") << QStringLiteral("list_95") << QStringLiteral("level_98")
           << QStringLiteral("list_98") << QStringLiteral("mtld") << QStringLiteral("hdd");
    TextRows rows { header };
    // Each threshold fills exactly two cells, so every row matches the header. A level L takes its
    // name from listNames.value(L - 1), so level 3 gives the third name; an index out of range
    // gives an empty name.
    const auto addLevel = [&readiness](QStringList &row, const std::optional<int> &level) {
        if (!level) {
            row << QString() << QString();
        } else if (*level == TextReadiness::kBeyondLists) {
            row << beyondListsLabel() << QString();
        } else {
            row << QString::number(*level) << readiness.listNames.value(*level - 1);
        }
    };
    for (const TextReadiness &text : readiness.texts) {
        QStringList row { text.path, QString::number(text.tokens) };
        for (int level = 0; level < readiness.listCount; ++level)
            row.append(goalsPercent(text.levelCoverage.value(level)));
        addLevel(row, text.level95);
        addLevel(row, text.level98);
        row << measureText(text.mtld) << measureText(text.hdd);
        rows.append(row);
    }
    return rows;
}

} // namespace tallymere
