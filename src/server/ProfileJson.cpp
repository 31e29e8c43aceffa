/*
 * Profiles the texts of one request in a store opened for it, and builds from the results the JSON
 * answer and a coloured document. run first picks or builds the list set through chooseSet and
 * opens its store. It then installs an SQLite progress handler that interrupts statements once the
 * deadline in m_deadline has passed. Each text is then profiled, held to the word limit and turned
 * into segments, per-level coverage, words and simpler words; statistics tables follow when asked
 * for. Store failures pass through storeError, which reports them as a timeout once the deadline
 * is past.
 */
#include "ProfileJson.h"

#include "config/Settings.h"
#include "easier/EasierWords.h"
#include "easier/WordNetDatabase.h"
#include "profiling/ListLevels.h"
#include "profiling/ProfileText.h"
#include "statistics/StatsTables.h"
#include "statistics/StatsUpdate.h"
#include "text/CellText.h"
#include "text/KnownLevels.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QSet>
#include <QTemporaryDir>

#include <sqlite3.h>

namespace tallymere
{

namespace
{
// How many virtual machine steps the store takes between looks at the clock.
constexpr int kStepsBetweenChecks = 10'000;

// SQLite's progress callback: a non-zero return interrupts the running statement, so a query still
// working after the deadline fails instead of running on.
int pastDeadline(void *deadline)
{
    return ProfileJson::Clock::now() > *static_cast<ProfileJson::Clock::time_point *>(deadline) ? 1 : 0;
}

// A 503, so that a client can tell a request that ran out of time from one that failed.
ApiError timeoutError(int seconds)
{
    return { 503, QStringLiteral("timeout"),
        QStringLiteral("The texts took longer than %1 seconds to profile; send fewer or shorter texts.").arg(seconds),
        0 };
}

QJsonArray segmentsJson(const TaggedText &tagged, const ListSet &set)
{
    QJsonArray segments;
    // Empty pieces are skipped, so no segment is ever an empty string.
    const auto add = [&](QStringView piece, int level) {
        if (!piece.isEmpty())
            segments.append(QJsonArray { piece.toString(), level });
    };
    // The text before the first token is one level-0 segment; when there are no tokens, the whole
    // text is.
    add(QStringView(tagged.text).left(tagged.rows.isEmpty() ? tagged.text.size() : tagged.rows.first().begin), 0);
    // Each token carries its list's API level, and the token_ws piece after it goes in at level 0.
    for (qsizetype row = 0; row < tagged.rows.size(); ++row) {
        add(tagged.token(row), set.apiLevel(tagged.rows.at(row).level));
        add(tagged.token_ws(row), 0);
    }
    return segments;
}

// The headword of every word form of the text, as the profile stored it.
Result<QHash<QString, QString>> headwords(StoreConnection &store, const FileId &id, bool ignoreCase)
{
    // With ignoreCase the keys come from the token_lc column instead of token.
    const QString column = ignoreCase ? QStringLiteral("token_lc") : QStringLiteral("token");
    // GROUP BY with MIN keeps one headword for a form that was stored under several, so each key
    // has exactly one value.
    const auto rows = store.rows(QStringLiteral("SELECT %1 AS token, MIN(headword) AS headword FROM profile "
                                                "WHERE file_id = ? AND file_offset <> 0 GROUP BY %1")
                                     .arg(column),
        { id });
    if (!rows.ok())
        return Result<QHash<QString, QString>>::failure(rows.error());
    QHash<QString, QString> map;
    for (const Row &row : rows.value())
        map.insert(row.value(QStringLiteral("token")).toString(), row.value(QStringLiteral("headword")).toString());
    return map;
}

// The segments as runs, each word in its level's colour ("RRGGBB"), the text
// between words in the document's own.
DocxParagraph docxParagraph(const QJsonArray &segments, const ListSet &set)
{
    // Colours are keyed by API level, with the first character dropped and the rest upper-cased:
    // "#1f77b4" gives "1F77B4".
    QHash<int, QString> colors;
    for (const ApiLevel &level : set.levels)
        colors.insert(level.level, level.color.mid(1).toUpper());
    DocxParagraph paragraph;
    for (const QJsonValue &segment : segments) {
        const QJsonArray pair = segment.toArray();
        // A level the set has no colour for maps to an empty string.
        paragraph.runs.append({ pair.at(0).toString(), colors.value(pair.at(1).toInt()) });
    }
    return paragraph;
}

// Per-level tallies for the coverage rows: tokens adds the counts, types counts the word forms and
// families collects distinct headwords.
struct LevelCount {
    qint64 tokens = 0;
    qint64 types = 0;
    QSet<QString> families;
};
} // namespace

ProfileJson::ProfileJson(
    const ListSets &sets, std::shared_ptr<const WordNetDatabase> wordNet, const ServerLimits &limits)
    : m_sets(sets)
    , m_wordNet(std::move(wordNet))
    , m_limits(limits)
{
}

ProfileJson::~ProfileJson()
{
    // The handler points at m_deadline, which is declared after m_store and so is destroyed before
    // it; the handler is therefore removed before the store closes.
    if (m_store)
        sqlite3_progress_handler(m_store->db().getHandle(), 0, nullptr, nullptr);
}

std::optional<ApiError> ProfileJson::storeError(const QString &error) const
{
    // A statement stopped by pastDeadline fails like any store error; checking the clock here
    // turns such a failure into the 503 timeout instead of a 500.
    if (Clock::now() > m_deadline)
        return timeoutError(m_limits.maxSeconds);
    return ApiError { 500, QStringLiteral("server_error"), QStringLiteral("The texts could not be profiled: ") + error,
        0 };
}

std::optional<ApiError> ProfileJson::chooseSet(const ProfileInput &input)
{
    if (input.lists.isEmpty()) {
        const QString name = input.set.isEmpty() ? m_sets.defaultName() : input.set;
        m_set = m_sets.find(name);
        if (!m_set) {
            QStringList names;
            // The error names every set, e.g. "There is no set 'x'; the sets are a, b".
            for (const ListSet &set : m_sets.sets())
                names << set.name;
            return ApiError::badRequest(QStringLiteral("unknown_set"),
                QStringLiteral("There is no set '%1'; the sets are %2.").arg(name, names.join(QStringLiteral(", "))));
        }
        return std::nullopt;
    }
    // The lists become files of a folder of this request alone, read and
    // removed before the texts are profiled.
    QTemporaryDir folder;
    if (!folder.isValid())
        return ApiError { 500, QStringLiteral("server_error"), QStringLiteral("cannot read the lists."), 0 };
    QStringList paths;
    QStringList labels;
    for (qsizetype i = 0; i < input.lists.size(); ++i) {
        const NamedText &list = input.lists.at(i);
        // Files are numbered "1.txt", "2.txt" and so on by position, so no name from the request
        // reaches the file system.
        const QString path = folder.filePath(QStringLiteral("%1.txt").arg(i + 1));
        QFile file(path);
        const QByteArray bytes = list.text.toUtf8();
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
            return ApiError { 500, QStringLiteral("server_error"), QStringLiteral("cannot read the lists."), 0 };
        paths << path;
        QString label = list.name;
        // The label loses a ".txt" of any case: "Level A.TXT" becomes "Level A".
        if (label.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive))
            label.chop(4);
        labels << label;
    }
    // ListSet::build runs under the ListSets lock, with the shared Settings reset to defaults
    // before and after, so it starts from defaults and leaves defaults for the next holder.
    const std::lock_guard guard(ListSets::settingsLock());
    Settings::reset_to_defaults();
    Result<ListSet> built = ListSet::build(QString(), QStringLiteral("Uploaded lists"), paths, labels, false);
    Settings::reset_to_defaults();
    if (!built.ok()) {
        // Replacing from the last file back keeps one swap from being undone by the next: if list
        // 1 is named "2.txt", '2.txt' is swapped first for list 2's name, and the later swap of
        // '1.txt' into '2.txt' is not touched again. The quotes keep '1.txt' from matching inside
        // '11.txt'.
        QString error = built.error();
        // The message names the private copy; the user knows the list by its own name.
        for (qsizetype i = paths.size() - 1; i >= 0; --i)
            error.replace(QLatin1Char('\'') + QFileInfo(paths.at(i)).fileName() + QLatin1Char('\''),
                QLatin1Char('\'') + input.lists.at(i).name + QLatin1Char('\''));
        return ApiError::unprocessable(QStringLiteral("unreadable_list"), error);
    }
    // m_set points into m_uploadedSet, which lives as long as this object; the temporary folder is
    // removed when chooseSet returns.
    m_uploadedSet = std::move(built).value();
    m_set = &*m_uploadedSet;
    return std::nullopt;
}

std::optional<ApiError> ProfileJson::run(const ProfileInput &input, Clock::time_point deadline, bool withStats)
{
    // Set before chooseSet, because storeError reads it for every store failure that follows.
    m_deadline = deadline;
    if (auto error = chooseSet(input))
        return error;
    auto opened = m_set->openStore();
    if (!opened.ok())
        return storeError(opened.error());
    m_store = std::move(opened).value();
    // Every 10,000 virtual machine steps SQLite calls pastDeadline with the address of m_deadline.
    sqlite3_progress_handler(m_store->db().getHandle(), kStepsBetweenChecks, pastDeadline, &m_deadline);

    QJsonArray texts;
    for (qsizetype i = 0; i < input.texts.size(); ++i) {
        const NamedText &text = input.texts.at(i);
        // Every text under a path of its own, so that two texts of one name stay two.
        const QString path = QStringLiteral("%1/%2").arg(i + 1).arg(text.name);
        m_paths << path;
        ProfileRequest request;
        request.path = path;
        request.text = text.text;
        request.tokenDefinition = m_set->tokenDefinition;
        request.ignoreCase = m_set->ignoreCase;
        const Result<TextProfile> profile = profile_text(*m_store, request);
        if (!profile.ok())
            return storeError(profile.error());
        // The clock is also checked after each text, so a text finished past the deadline still
        // ends the request.
        if (Clock::now() > m_deadline)
            return timeoutError(m_limits.maxSeconds);
        const CoverageStats &coverage = profile->coverage;
        // The word limit is checked only after profiling, from the text's coverage.
        if (coverageTokenCount(coverage) > m_limits.maxWordsPerText) {
            return ApiError::tooLarge(QStringLiteral("too_many_words"),
                QStringLiteral("'%1' holds %2 words; a text may hold at most %3.")
                    .arg(text.name)
                    .arg(coverageTokenCount(coverage))
                    .arg(m_limits.maxWordsPerText));
        }
        const auto heads = headwords(*m_store, profile->fileId, m_set->ignoreCase);
        if (!heads.ok())
            return storeError(heads.error());

        QMap<int, LevelCount> counts;
        QJsonArray words;
        for (const Row &row : coverage.rows) {
            // Store levels are turned into API levels before counting, so the tallies use the same
            // keys as the set's levels.
            const int level = m_set->apiLevel(row.value(QStringLiteral("level")).toInt());
            const QString word = row.value(QStringLiteral("token")).toString();
            const qint64 count = row.value(QStringLiteral("token_count")).toLongLong();
            const QString headword = heads->value(word);
            LevelCount &levelCount = counts[level];
            levelCount.tokens += count;
            levelCount.types += 1;
            // A form with no stored headword counts as its own family.
            levelCount.families.insert(headword.isEmpty() ? word : headword);
            words.append(QJsonObject { { QStringLiteral("word"), word }, { QStringLiteral("level"), level },
                { QStringLiteral("count"), count }, { QStringLiteral("headword"), headword } });
        }
        QJsonArray coverageRows;
        for (const ApiLevel &level : m_set->levels) {
            const auto count = counts.constFind(level.level);
            // A level that no word of the text reaches gets no coverage row.
            if (count == counts.cend())
                continue;
            // coverage.coverage is indexed by store level, not API level: with listCount 3, API
            // levels 1 to 3 read indices 0 to 2, API level 5 reads index 3, and the non-list level
            // reads index 4.
            int storeLevel = level.level - 1;
            if (level.level == m_set->nonListLevel())
                storeLevel = m_set->listCount + 1;
            else if (level.level == m_set->listCount + 2)
                storeLevel = m_set->listCount;
            coverageRows.append(QJsonObject { { QStringLiteral("level"), level.level },
                { QStringLiteral("label"), level.label }, { QStringLiteral("tokens"), count->tokens },
                { QStringLiteral("tokens_pct"), CellText::formatReal(coverage.coverage.value(storeLevel)) },
                { QStringLiteral("types"), count->types },
                { QStringLiteral("families"), static_cast<qint64>(count->families.size()) } });
        }

        QJsonObject simpler;
        // Without the lexical database, "simpler" stays an empty object.
        if (m_wordNet) {
            // The levels are read again for each text, from the same store.
            const Result<ListLevels> levels = ListLevels::read(*m_store);
            if (!levels.ok())
                return storeError(levels.error());
            const EasierWordFinder finder(m_wordNet, levels.value(), input.known);
            const Result<QList<EasierType>> types
                = compute_easier_words(*m_store, { path }, m_set->ignoreCase, finder, false);
            if (!types.ok())
                return storeError(types.error());
            for (const EasierType &type : types.value()) {
                QJsonArray candidates;
                for (const EasierCandidate &candidate : type.easier.candidates) {
                    // At most kMostSimplerWords candidates per word, in the order the finder gives
                    // them; a word with none is left out of "simpler".
                    if (candidates.size() == kMostSimplerWords)
                        break;
                    candidates.append(candidate.word);
                }
                if (!candidates.isEmpty())
                    simpler.insert(type.type, candidates);
            }
        }

        const QJsonArray segments = segmentsJson(profile->taggedText, *m_set);
        // One paragraph per text in input order, coloured from the same segments as the answer.
        m_docx.paragraphs.append(docxParagraph(segments, *m_set));
        texts.append(QJsonObject { { QStringLiteral("name"), text.name }, { QStringLiteral("segments"), segments },
            { QStringLiteral("coverage"), coverageRows }, { QStringLiteral("words"), words },
            { QStringLiteral("simpler"), simpler } });
    }

    // m_answer is only assigned once every text has succeeded, so an earlier error leaves it
    // empty.
    m_answer = QJsonObject { { QStringLiteral("levels"), m_set->levelsJson() },
        { QStringLiteral("known"), input.known }, { QStringLiteral("texts"), texts } };
    // A single text gets statistics only when withStats asks for them.
    if (input.texts.size() >= 2 || withStats) {
        const QList<Status> built = build_statistics(*m_store);
        for (const Status &status : built) {
            // A single failing table build ends the whole request with its error.
            if (!status.ok())
                return storeError(status.error());
        }
        QJsonArray tables;
        for (const StatsTableInfo &info : statsTables()) {
            const Result<TextRows> rows = readStatsTable(*m_store, info.table);
            if (!rows.ok())
                return storeError(rows.error());
            QJsonArray jsonRows;
            // Row 0 of each table is its header, which is sent as "columns"; the data rows start
            // at 1.
            for (qsizetype i = 1; i < rows->size(); ++i)
                jsonRows.append(QJsonArray::fromStringList(rows->at(i)));
            tables.append(
                QJsonObject { { QStringLiteral("name"), info.table }, { QStringLiteral("label"), info.tabLabel },
                    { QStringLiteral("columns"), QJsonArray::fromStringList(rows->value(0)) },
                    { QStringLiteral("rows"), jsonRows } });
        }
        m_answer.insert(QStringLiteral("stats"), QJsonObject { { QStringLiteral("tables"), tables } });
    }
    return std::nullopt;
}

DocxDocument ProfileJson::docx() const
{
    // Holds one paragraph for each text profiled so far, even after a failed run.
    return m_docx;
}

QJsonObject ProfileJson::answer() const
{
    return m_answer;
}

} // namespace tallymere
