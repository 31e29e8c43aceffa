#include "goals/ComputeReadiness.h"

#include "goals/ComputeCoverageGoals.h"
#include "goals/LexicalDiversity.h"
#include "statistics/ProfileScan.h"

#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <exception>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tallymere
{

namespace
{

constexpr double kAdequate = 95.0; // Laufer 1989
constexpr double kComfortable = 98.0; // Hu and Nation 2000

// The first list at which a goal is reached, from the goals' count of whole lists.
std::optional<int> firstLevel(const GoalOutcome &outcome, qint64 tokens, int listCount)
{
    if (tokens == 0)
        return std::nullopt;
    if (outcome.levelReached == GoalOutcome::kNotReached)
        return TextReadiness::kBeyondLists;
    // Ignored words alone may reach it: the first list is then the level.
    return std::max(outcome.levelReached, std::min(1, listCount));
}

// Reads the tokens of each target as type numbers shared by all texts, in
// the order the query gives the rows; false when a text's rows do not come
// in offset order (checked only when checkOrder is true).
bool readSequences(SQLite::Database &db, const std::string &sql, bool checkOrder,
    const std::unordered_map<std::string, int> &targetOfFileKey, std::vector<std::vector<int>> &sequences)
{
    std::vector<std::int64_t> lastOffset(sequences.size(), 0);
    ProfileScan::Pool types;
    SQLite::Statement rows(db, sql);
    std::string lastKey;
    int target = -1;
    while (rows.executeStep()) {
        std::string key = ProfileScan::fileKey(rows.getColumn(0));
        if (key != lastKey) {
            const auto found = targetOfFileKey.find(key);
            target = found == targetOfFileKey.end() ? -1 : found->second;
            lastKey = std::move(key);
        }
        if (target < 0)
            continue;
        const auto index = static_cast<std::size_t>(target);
        const std::int64_t offset = rows.getColumn(1).getInt64();
        if (checkOrder && offset <= lastOffset[index])
            return false;
        lastOffset[index] = offset;
        const SQLite::Column token = rows.getColumn(2);
        sequences[index].push_back(types.intern(
            std::string_view(static_cast<const char *>(token.getBlob()), static_cast<std::size_t>(token.getBytes()))));
    }
    return true;
}

// The tokens of each target in text order, as type numbers.
std::vector<std::vector<int>> tokenSequences(SQLite::Database &db,
    const std::unordered_map<std::string, int> &targetOfFileKey, std::size_t targets, bool ignoreCase)
{
    const std::string select = std::string("SELECT file_id, file_offset, ") + (ignoreCase ? "token_lc" : "token")
        + " FROM profile WHERE file_offset > 0";
    std::vector<std::vector<int>> sequences(targets);
    // The rows are written text by text in offset order, so the table's own
    // order nearly always serves; sorting is the fallback.
    if (readSequences(db, select, true, targetOfFileKey, sequences))
        return sequences;
    sequences.assign(targets, {});
    readSequences(db, select + " ORDER BY file_id, file_offset, rowid", false, targetOfFileKey, sequences);
    return sequences;
}

} // namespace

Result<Readiness> compute_readiness(StoreConnection &connection, const QStringList &targetPaths, bool ignoreCase)
{
    CoverageGoalsRequest request;
    request.knownLevels = 0;
    request.goals = { kAdequate, kComfortable };
    request.targetPaths = targetPaths;
    const Result<CoverageGoals> goals = compute_coverage_goals(connection, request);
    if (!goals.ok())
        return Result<Readiness>::failure(goals.error());

    Readiness readiness;
    readiness.listCount = goals->listCount;
    readiness.listNames = goals->listNames;
    try {
        SQLite::Database &db = connection.db();
        std::unordered_map<std::string, int> targetOfFileKey;
        SQLite::Statement registry(db, "SELECT file_path, file_id FROM file_ids");
        while (registry.executeStep()) {
            const int target
                = static_cast<int>(targetPaths.indexOf(QString::fromUtf8(registry.getColumn(0).getText())));
            if (target >= 0)
                targetOfFileKey.emplace(ProfileScan::fileKey(registry.getColumn(1)), target);
        }
        const std::vector<std::vector<int>> sequences
            = tokenSequences(db, targetOfFileKey, static_cast<std::size_t>(targetPaths.size()), ignoreCase);

        for (qsizetype i = 0; i < goals->texts.size(); ++i) {
            const TextGoals &text = goals->texts.at(i);
            TextReadiness row;
            row.path = text.path;
            row.tokens = text.tokens;
            // The goals' coverage starts with ignored words alone (no list).
            row.levelCoverage = text.levelCoverage.mid(1);
            row.level95 = firstLevel(text.goals.at(0), text.tokens, readiness.listCount);
            row.level98 = firstLevel(text.goals.at(1), text.tokens, readiness.listCount);
            const std::vector<int> &sequence = sequences[static_cast<std::size_t>(i)];
            row.mtld = LexicalDiversity::mtld(sequence);
            row.hdd = LexicalDiversity::hdd(sequence);
            readiness.texts.append(std::move(row));
        }
    } catch (const std::exception &error) {
        return Result<Readiness>::failure(storeErrorText(error));
    }
    return readiness;
}

} // namespace tallymere
