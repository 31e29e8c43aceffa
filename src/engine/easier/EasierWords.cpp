/*
 * Builds the easier-words report from the profile store. It reads the stored token rows of each
 * target path and drops types at known levels. Unless keepNames is set, it also drops types judged
 * to be names. It sums each type's frequency over the paths, sorts the types, and then asks the
 * EasierWordFinder for each type's simpler words. nameTypes reads the same token or token_lc
 * column that compute_easier_words groups by, so a name's key matches a type's key.
 * candidate_label is the one formatting of a candidate, shared by the table rows and the triage's
 * simpler-words text.
 */
#include "easier/EasierWords.h"

#include "core/CodePointOrder.h"
#include "goals/CapitalisationRule.h"
#include "store/CreateLevelColorsTable.h"
#include "text/KnownLevels.h"
#include "text/LevelLabels.h"

#include <QHash>
#include <QSet>

#include <SQLiteCpp/Statement.h>

#include <algorithm>

namespace tallymere
{

namespace
{

// The types of the texts at the paths taken for names: within sentences only
// ever capitalised. Throws the store's errors.
QSet<QString> nameTypes(SQLite::Database &db, const QStringList &targetPaths, bool ignoreCase)
{
    struct Counts {
        qint64 midSentence = 0;
        qint64 capitalised = 0;
    };
    // The counts of a type are summed over every target path, keyed as ignoreCase chooses.
    QHash<QString, Counts> counts;
    SQLite::Statement rows(db,
        "SELECT file_offset, token, token_lc, token_ws FROM profile WHERE file_id IN (SELECT file_id FROM file_ids "
        "WHERE file_path = ?1) AND file_offset >= 0 ORDER BY file_offset");
    for (const QString &path : targetPaths) {
        rows.reset();
        rows.bind(1, path.toStdString());
        bool first = true;
        std::string before;
        while (rows.executeStep()) {
            const std::string ws = rows.getColumn(3).getString();
            // The row at offset 0 is never counted; it only supplies the whitespace before the
            // next row, which is still a sentence start because first stays true.
            if (rows.getColumn(0).getInt64() == 0) {
                before = ws;
                continue;
            }
            const std::string token = rows.getColumn(1).getString();
            // A token that opens a path or follows whitespace that ends a sentence may be
            // capitalised for that reason alone, so it counts neither as mid-sentence nor as
            // capitalised.
            const bool sentenceStart = first || CapitalisationRule::endsSentence(before);
            first = false;
            before = ws;
            if (sentenceStart)
                continue;
            Counts &type = counts[QString::fromStdString(ignoreCase ? rows.getColumn(2).getString() : token)];
            ++type.midSentence;
            if (CapitalisationRule::isCapitalisedWord(token))
                ++type.capitalised;
        }
    }
    QSet<QString> names;
    for (auto type = counts.cbegin(); type != counts.cend(); ++type) {
        if (CapitalisationRule::isNameType(type->midSentence, type->capitalised))
            names.insert(type.key());
    }
    return names;
}

} // namespace

Result<QList<EasierType>> compute_easier_words(StoreConnection &connection, const QStringList &targetPaths,
    bool ignoreCase, const EasierWordFinder &finder, bool keepNames)
{
    using Found = Result<QList<EasierType>>;
    QList<EasierType> types;
    try {
        SQLite::Database &db = connection.db();
        // With keepNames the store is not read for names, and the set stays empty so no type is
        // dropped.
        const QSet<QString> names = keepNames ? QSet<QString>() : nameTypes(db, targetPaths, ignoreCase);
        const Result<std::optional<int>> outLevel = CreateLevelColorsTable(connection).get_out_list_id();
        if (!outLevel.ok())
            return Found::failure(outLevel.error());
        // Without an out-of-list level the result is an empty list, and the finder is never
        // consulted.
        if (!outLevel.value())
            return types;

        const std::string sql = std::string("SELECT ") + (ignoreCase ? "token_lc" : "token")
            + ", level, COUNT(*) FROM profile WHERE file_id IN (SELECT file_id FROM file_ids WHERE file_path = ?1) "
              "AND file_offset > 0 GROUP BY 1, 2";
        SQLite::Statement counts(db, sql);
        QHash<QString, qsizetype> index;
        QStringList seen;
        for (const QString &path : targetPaths) {
            // A path given twice would add its counts twice, so each path is read once.
            if (seen.contains(path))
                continue;
            seen.append(path);
            counts.reset();
            counts.bind(1, path.toStdString());
            while (counts.executeStep()) {
                const qint64 level = counts.getColumn(1).getInt64();
                if (!KnownLevels::isAbove(level, finder.knownLevels(), *outLevel.value()))
                    continue;
                const QString type = QString::fromUtf8(counts.getColumn(0).getText());
                if (names.contains(type))
                    continue;
                // The first row of a type fixes its position and its level; a later row of it, at
                // another level or in another path, only adds to its frequency. For example,
                // "abate" with 2 occurrences in one path and 3 in another gets frequency 5.
                auto known = index.constFind(type);
                if (known == index.constEnd()) {
                    known = index.insert(type, types.size());
                    types.append({ type, level, 0, {} });
                }
                types[*known].frequency += counts.getColumn(2).getInt64();
            }
        }
    } catch (const std::exception &error) {
        return Found::failure(storeErrorText(error));
    }
    // Equal frequencies fall back to code point order, so the result does not depend on hash
    // order.
    std::sort(types.begin(), types.end(), [](const EasierType &a, const EasierType &b) {
        if (a.frequency != b.frequency)
            return a.frequency > b.frequency;
        return codePointLess(a.type, b.type);
    });
    // Lookups run after sorting and stop at the first failure, which returns only the error and no
    // partial list.
    for (EasierType &type : types) {
        Result<EasierWord> easier = finder.find(type.type);
        if (!easier.ok())
            return Found::failure(easier.error());
        type.easier = std::move(easier).value();
    }
    return types;
}

QString candidate_label(const EasierCandidate &candidate)
{
    return candidate.word + QStringLiteral(" (") + LevelLabels::listNumber(static_cast<int>(candidate.level))
        + QLatin1Char(')');
}

TextRows easier_words_rows(const QList<EasierType> &types, int most)
{
    TextRows rows;
    QStringList header { QStringLiteral("type"), QStringLiteral("frequency"), QStringLiteral("base form") };
    // With most 3 the header has 6 cells; a type with fewer candidates gets a shorter row, not a
    // padded one.
    for (int i = 1; i <= most; ++i)
        header.append(QStringLiteral("candidate %1").arg(i));
    rows.append(header);
    for (const EasierType &type : types) {
        QStringList row { type.type, QString::number(type.frequency), type.easier.baseForm };
        for (qsizetype i = 0; i < type.easier.candidates.size() && i < most; ++i)
            row.append(candidate_label(type.easier.candidates.at(i)));
        rows.append(row);
    }
    return rows;
}

Status add_simpler_words(OffListTriage &triage, const EasierWordFinder &finder, int most)
{
    // Set before any lookup, so the flag stays set when a later find fails.
    triage.hasSimplerWords = true;
    for (OffListType &type : triage.types) {
        const Result<EasierWord> easier = finder.find(type.type);
        if (!easier.ok())
            return Status::failure(easier.error());
        QStringList labels;
        for (qsizetype i = 0; i < easier->candidates.size() && i < most; ++i)
            labels.append(candidate_label(easier->candidates.at(i)));
        type.simplerWords = labels.join(QStringLiteral(", "));
    }
    return {};
}

} // namespace tallymere
