/*
 * Turns the off-list triage into table rows in the triage's own order, ranked from 1. The
 * simpler-words column is added to the header and to each row only when hasSimplerWords is set, so
 * every row keeps the header's width.
 */
#include "goals/OffListTables.h"

#include "goals/GoalsTables.h"

namespace tallymere
{

TextRows off_list_rows(const OffListTriage &triage)
{
    TextRows rows;
    // Room for the header plus one row per type.
    rows.reserve(triage.types.size() + 1);
    rows.append({ QStringLiteral("rank"), QStringLiteral("type"), QStringLiteral("freq"), QStringLiteral("range"),
        QStringLiteral("mid_sentence"), QStringLiteral("capitalised_%") });
    if (triage.hasSimplerWords)
        rows.first().append(offListSimplerWordsHeader());
    for (qsizetype i = 0; i < triage.types.size(); ++i) {
        const OffListType &type = triage.types.at(i);
        const std::optional<double> share = type.capitalisedShare();
        rows.append({ QString::number(i + 1), type.type, QString::number(type.frequency), QString::number(type.range),
            QString::number(type.midSentence), share ? goalsPercent(*share) : QString() });
        if (triage.hasSimplerWords)
            rows.last().append(type.simplerWords);
    }
    return rows;
}

} // namespace tallymere
