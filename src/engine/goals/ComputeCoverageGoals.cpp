/*
 * Computes, for each target text and for the whole set, how much the known levels cover and which
 * unknown units, taught first, would raise coverage to each goal. compute_coverage_goals validates
 * the goals, reads the list count and list names, and maps registry file keys to target indexes.
 * It then streams the profile scan once, counting tokens by level per text and for the set, and
 * collecting each unknown unit with its lowest level, total and range. For headwords it merges
 * units spelled alike. goalsOf then turns each Counts into coverage percentages, a pre-teach list
 * and one outcome per goal.
 */
#include "goals/ComputeCoverageGoals.h"

#include "statistics/ProfileScan.h"
#include "store/OutOfListLevel.h"

#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <exception>
#include <string>
#include <unordered_map>
#include <vector>

namespace tallymere
{

namespace
{

// An unknown unit and where it occurs.
struct UnitCounts {
    std::string text;
    // The lowest level any occurrence of the unit was seen at.
    std::int64_t level = 0;
    std::int64_t total = 0;
    // The number of target texts the unit occurs in, each text counted once.
    int range = 0;
};

// The counts of one text (or of the set): tokens by level and the
// occurrences of each unknown unit.
struct Counts {
    std::unordered_map<std::int64_t, std::int64_t> tokensByLevel;
    // Keyed by index into the units vector.
    std::unordered_map<int, std::int64_t> unitFrequency;
};

// Compares known × 100 with goal × total instead of dividing. A text with no tokens therefore
// never reaches any goal.
bool reaches(std::int64_t known, std::int64_t total, double goal)
{
    return total > 0 && static_cast<double>(known) * 100.0 >= goal * static_cast<double>(total);
}

double percent(std::int64_t part, std::int64_t total)
{
    return total > 0 ? static_cast<double>(part) / static_cast<double>(total) * 100.0 : 0.0;
}

TextGoals goalsOf(
    const Counts &counts, const std::vector<UnitCounts> &units, const CoverageGoalsRequest &request, int listCount)
{
    TextGoals result;
    // Clamped to the lists that exist: requesting 5 known levels with 3 lists gives 3.
    const int known = std::clamp(request.knownLevels, 0, listCount);
    std::vector<std::int64_t> listTokens(static_cast<std::size_t>(listCount), 0);
    std::int64_t ignored = 0;
    // Levels below 0 or above listCount still add to the token total, so they lower every
    // percentage. Tokens at level listCount are counted as covered from the start.
    for (const auto &[level, count] : counts.tokensByLevel) {
        result.tokens += count;
        if (level >= 0 && level < listCount)
            listTokens[static_cast<std::size_t>(level)] += count;
        else if (level == listCount)
            ignored += count;
    }
    // levelCoverage gets listCount + 1 entries: first the level-listCount share alone, then the
    // running share after each list. With 100 tokens, 10 at listCount and lists holding 50 and 30,
    // the entries are 10, 60 and 90.
    std::int64_t cumulative = ignored;
    result.levelCoverage.append(percent(cumulative, result.tokens));
    for (int level = 0; level < listCount; ++level) {
        cumulative += listTokens[static_cast<std::size_t>(level)];
        result.levelCoverage.append(percent(cumulative, result.tokens));
        // knownTokens is the running count after the last known level. With known 0 the loop never
        // sets it, which is why it is set separately below.
        if (level + 1 == known)
            result.knownTokens = cumulative;
    }
    if (known == 0)
        result.knownTokens = ignored;
    result.knownCoverage = percent(result.knownTokens, result.tokens);

    std::vector<int> order;
    order.reserve(counts.unitFrequency.size());
    for (const auto &entry : counts.unitFrequency)
        order.push_back(entry.first);
    const auto frequencyOf = [&counts](int unit) { return counts.unitFrequency.at(unit); };
    // Ranks units by frequency in this text, then by range, then by text, so ties are ordered
    // deterministically.
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const std::int64_t fa = frequencyOf(a), fb = frequencyOf(b);
        if (fa != fb)
            return fa > fb;
        const UnitCounts &ua = units[static_cast<std::size_t>(a)];
        const UnitCounts &ub = units[static_cast<std::size_t>(b)];
        if (ua.range != ub.range)
            return ua.range > ub.range;
        // UTF-8 bytes compare in code point order.
        return ua.text < ub.text;
    });

    // The pre-teach list grows until the highest goal is met. With no goals, highest is 0, which
    // any text with tokens already reaches, so the list stays empty.
    const double highest
        = request.goals.isEmpty() ? 0.0 : *std::max_element(request.goals.begin(), request.goals.end());
    std::int64_t covered = result.knownTokens;
    for (const int unit : order) {
        if (reaches(covered, result.tokens, highest))
            break;
        const UnitCounts &info = units[static_cast<std::size_t>(unit)];
        covered += frequencyOf(unit);
        // The last field is the cumulative coverage after this unit is taught as well.
        result.preTeach.append({ QString::fromStdString(info.text), static_cast<int>(info.level), frequencyOf(unit),
            info.range, percent(covered, result.tokens) });
    }

    for (const double goal : request.goals) {
        GoalOutcome outcome;
        outcome.goal = goal;
        std::int64_t reached = result.knownTokens;
        // levelReached is the first level, from known up to listCount, whose cumulative tokens
        // reach the goal. It is left as GoalOutcome sets it when even all lists fall short.
        for (int level = known; level <= listCount; ++level) {
            if (level > known)
                reached += listTokens[static_cast<std::size_t>(level - 1)];
            if (reaches(reached, result.tokens, goal)) {
                outcome.levelReached = level;
                break;
            }
        }
        if (result.tokens > 0) {
            std::int64_t sum = result.knownTokens;
            int needed = 0;
            // unitsNeeded counts pre-teach entries, taken in order, until the goal is met. If the
            // goal is still not met, unitsNeeded keeps its default.
            while (!reaches(sum, result.tokens, goal) && needed < result.preTeach.size())
                sum += result.preTeach.at(needed++).frequency;
            if (reaches(sum, result.tokens, goal))
                outcome.unitsNeeded = needed;
        }
        result.goals.append(outcome);
    }
    return result;
}

} // namespace

Result<CoverageGoals> compute_coverage_goals(StoreConnection &connection, const CoverageGoalsRequest &request)
{
    // The negated test also rejects NaN, which fails both comparisons.
    for (const double goal : request.goals) {
        if (!(goal > 0.0 && goal <= 100.0))
            return Result<CoverageGoals>::failure(
                QStringLiteral("A coverage goal must be above 0 and at most 100 %: %1").arg(goal));
    }
    CoverageGoals goals;
    goals.unit = request.unit;
    try {
        SQLite::Database &db = connection.db();
        const Result<std::optional<int>> outLevel = OutOfListLevel::read(connection);
        if (!outLevel.ok())
            return Result<CoverageGoals>::failure(outLevel.error());
        if (outLevel.value())
            goals.listCount = OutOfListLevel::listCount(*outLevel.value());
        // One name slot per list, left empty where level_lists has no row for it. Rows whose level
        // is out of range are skipped.
        for (int level = 0; level < goals.listCount; ++level)
            goals.listNames.append(QString());
        SQLite::Statement names(db, "SELECT DISTINCT list_id, list_name FROM level_lists");
        while (names.executeStep()) {
            const int level = names.getColumn(0).getInt();
            if (level >= 0 && level < goals.listCount)
                goals.listNames[level] = QString::fromUtf8(names.getColumn(1).getText());
        }
        goals.knownLevels = std::clamp(request.knownLevels, 0, goals.listCount);

        // The registry's key of each target path.
        std::unordered_map<std::string, int> targetOfFileKey;
        SQLite::Statement registry(db, "SELECT file_path, file_id FROM file_ids");
        while (registry.executeStep()) {
            const QString path = QString::fromUtf8(registry.getColumn(0).getText());
            // indexOf gives the first matching target path. Registry paths that are not targets
            // get no entry.
            const int target = static_cast<int>(request.targetPaths.indexOf(path));
            if (target >= 0)
                targetOfFileKey.emplace(ProfileScan::fileKey(registry.getColumn(1)), target);
        }

        ProfileScan scan;
        std::vector<Counts> perText(static_cast<std::size_t>(request.targetPaths.size()));
        Counts whole;
        std::vector<UnitCounts> units;
        std::unordered_map<int, int> unitOfText; // pooled text to unit
        std::vector<int> targetOfScanFile;
        std::vector<std::vector<bool>> seenIn; // unit -> target -> occurs
        const std::int64_t listCount = goals.listCount;
        const std::int64_t knownLevels = goals.knownLevels;
        // The callback caches each scan file's target index in targetOfScanFile, where -1 marks a
        // file outside the targets, whose rows are skipped.
        scan.run(db, [&](const ProfileScan::Row &row, std::int64_t count) {
            const auto file = static_cast<std::size_t>(row.file);
            if (file >= targetOfScanFile.size()) {
                targetOfScanFile.resize(file + 1, -1);
                const auto found = targetOfFileKey.find(scan.files.text(row.file));
                targetOfScanFile[file] = found == targetOfFileKey.end() ? -1 : found->second;
            }
            const int target = targetOfScanFile[file];
            if (target < 0)
                return;
            Counts &text = perText[static_cast<std::size_t>(target)];
            text.tokensByLevel[row.level] += count;
            whole.tokensByLevel[row.level] += count;
            // Known-level and level-listCount tokens count toward coverage but are never units to
            // teach.
            const bool isKnown = (row.level >= 0 && row.level < knownLevels) || row.level == listCount;
            if (isKnown)
                return;
            const bool byHeadword = request.unit == GoalUnit::Headwords && row.headword != ProfileScan::kNull;
            // Pooled texts are told apart by pool: tokens even, headwords odd.
            const int key = byHeadword ? row.headword * 2 + 1 : row.token * 2;
            // try_emplace assigns the next unit index only to an unseen key. The new unit starts
            // at this row's level, with total and range 0.
            auto [found, added] = unitOfText.try_emplace(key, static_cast<int>(units.size()));
            if (added) {
                units.push_back(
                    { byHeadword ? scan.headwords.text(row.headword) : scan.tokens.text(row.token), row.level, 0, 0 });
                seenIn.emplace_back(perText.size(), false);
            }
            const int unit = found->second;
            UnitCounts &info = units[static_cast<std::size_t>(unit)];
            info.level = std::min(info.level, row.level);
            info.total += count;
            // seenIn makes range grow once per target, however many rows a unit has in that text.
            if (!seenIn[static_cast<std::size_t>(unit)][static_cast<std::size_t>(target)]) {
                seenIn[static_cast<std::size_t>(unit)][static_cast<std::size_t>(target)] = true;
                ++info.range;
            }
            text.unitFrequency[unit] += count;
            whole.unitFrequency[unit] += count;
        });

        // A headword and a form spelled alike are one unit.
        if (request.unit == GoalUnit::Headwords) {
            // first maps each text to the earliest unit spelled that way. A later duplicate folds
            // its level and total into that unit, and range is recomputed from the OR of both
            // seenIn rows, so a text holding both counts once.
            std::unordered_map<std::string, int> first;
            std::vector<int> merged(units.size());
            for (std::size_t i = 0; i < units.size(); ++i) {
                const auto [found, added] = first.try_emplace(units[i].text, static_cast<int>(i));
                merged[i] = found->second;
                if (!added) {
                    UnitCounts &into = units[static_cast<std::size_t>(found->second)];
                    into.level = std::min(into.level, units[i].level);
                    into.total += units[i].total;
                    int range = 0;
                    for (std::size_t t = 0; t < perText.size(); ++t) {
                        seenIn[static_cast<std::size_t>(found->second)][t]
                            = seenIn[static_cast<std::size_t>(found->second)][t] || seenIn[i][t];
                        range += seenIn[static_cast<std::size_t>(found->second)][t] ? 1 : 0;
                    }
                    into.range = range;
                }
            }
            // Moves each frequency onto its merged unit. Duplicate units stay in units but are no
            // longer referenced.
            const auto remap = [&merged](Counts &counts) {
                std::unordered_map<int, std::int64_t> frequency;
                for (const auto &[unit, count] : counts.unitFrequency)
                    frequency[merged[static_cast<std::size_t>(unit)]] += count;
                counts.unitFrequency = std::move(frequency);
            };
            for (Counts &counts : perText)
                remap(counts);
            remap(whole);
        }

        // Per-text goals follow the order of targetPaths; the set's goals come after.
        for (qsizetype i = 0; i < request.targetPaths.size(); ++i) {
            TextGoals text = goalsOf(perText[static_cast<std::size_t>(i)], units, request, goals.listCount);
            text.path = request.targetPaths.at(i);
            goals.texts.append(std::move(text));
        }
        goals.set = goalsOf(whole, units, request, goals.listCount);
    } catch (const std::exception &error) {
        return Result<CoverageGoals>::failure(storeErrorText(error));
    }
    return goals;
}

} // namespace tallymere
