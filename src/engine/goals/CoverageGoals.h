#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tallymere
{

// What a pre-teach unit is: a lower-cased word form, or a family's headword
// (an off-list form being its own headword).
enum class GoalUnit { Types, Headwords };

// The coverage goals unless the user says otherwise, in percent.
inline constexpr double kFirstGoal = 95.0;
inline constexpr double kSecondGoal = 98.0;

// What to compute coverage goals for.
struct CoverageGoalsRequest {
    // Lists 1 to knownLevels are known (0: none); ignored words always count as known.
    int knownLevels = 0;
    // Coverage goals in percent, each above 0 and at most 100.
    QList<double> goals { kFirstGoal, kSecondGoal };
    GoalUnit unit = GoalUnit::Types;
    // The target texts, in their order; together they are the set.
    QStringList targetPaths;
};

// One unit of a pre-teach list.
struct PreTeachUnit {
    QString unit;
    int level = 0; // as stored: 0 to n-1 a list, n+1 out of the lists
    qint64 frequency = 0; // occurrences in the text (or the set)
    int range = 0; // number of target texts it occurs in
    double coverage = 0.0; // cumulative coverage in percent once it is known
};

// How one goal is met.
struct GoalOutcome {
    static constexpr int kNotReached = -1;

    double goal = 0.0;
    // The number of lists (from the first) that must be known to reach the goal
    // by adding whole lists, or kNotReached with the loaded lists.
    int levelReached = kNotReached;
    // The number of pre-teach units needed (0 when already reached), or
    // kNotReached for a text without tokens.
    int unitsNeeded = kNotReached;
};

// The coverage goals of one text, or of the set of texts.
struct TextGoals {
    QString path; // empty for the set
    qint64 tokens = 0;
    qint64 knownTokens = 0;
    double knownCoverage = 0.0; // percent; 0 without tokens
    // Coverage in percent with lists 1..j and ignored words known, j = 0..n.
    QList<double> levelCoverage;
    QList<GoalOutcome> goals;
    // Units by descending frequency, then range, then code point, up to the
    // one that reaches the highest goal.
    QList<PreTeachUnit> preTeach;
};

// Coverage goals for every target text and for their set.
struct CoverageGoals {
    int listCount = 0;
    QStringList listNames; // by level
    GoalUnit unit = GoalUnit::Types;
    int knownLevels = 0;
    QList<TextGoals> texts;
    TextGoals set;

    bool isOffList(int level) const { return level < 0 || level >= listCount; }
    // "off-list" or the list's number from 1.
    QString levelLabel(int level) const;
    // "off-list" or the list's name.
    QString listLabel(int level) const;
};

} // namespace tallymere
