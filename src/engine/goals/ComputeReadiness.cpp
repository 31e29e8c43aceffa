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

// The tokens of each target in text order, as type numbers shared by all texts.
std::vector<std::vector<int>> tokenSequences(SQLite::Database &db,
    const std::unordered_map<std::string, int> &targetOfFileKey, std::size_t targets, bool ignoreCase)
{
    struct Token {
        std::int64_t offset;
        int type;
    };
    std::vector<std::vector<Token>> tokens(targets);
    ProfileScan::Pool types;
    SQLite::Statement rows(db,
        ignoreCase ? "SELECT file_id, file_offset, token_lc FROM profile WHERE file_offset > 0"
                   : "SELECT file_id, file_offset, token FROM profile WHERE file_offset > 0");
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
        const SQLite::Column token = rows.getColumn(2);
        tokens[static_cast<std::size_t>(target)].push_back({ rows.getColumn(1).getInt64(),
            types.intern(std::string_view(
                static_cast<const char *>(token.getBlob()), static_cast<std::size_t>(token.getBytes()))) });
    }
    std::vector<std::vector<int>> sequences(targets);
    for (std::size_t t = 0; t < targets; ++t) {
        std::vector<Token> &text = tokens[t];
        // Rows are written in offset order; sorting is the fallback.
        if (!std::is_sorted(
                text.begin(), text.end(), [](const Token &a, const Token &b) { return a.offset < b.offset; }))
            std::stable_sort(
                text.begin(), text.end(), [](const Token &a, const Token &b) { return a.offset < b.offset; });
        sequences[t].reserve(text.size());
        for (const Token &token : text)
            sequences[t].push_back(token.type);
        std::vector<Token>().swap(text);
    }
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
