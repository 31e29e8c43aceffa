#pragma once

#include "text/SearchBudget.h"

#include <QList>
#include <QRegularExpression>
#include <QString>

#include <chrono>

namespace tallymere
{

// The successive searches of a token definition through one text, with their
// work counted in the expression engine's own steps (its match limit), so that
// what a text costs is the same on every run and on every machine.
//
// Each search is tried first under a small match limit; when the engine gives
// it up there, it is tried again under a limit Growth times larger, and so on
// up to the engine's own limit, past which the search is given up for good. A
// search that ends under the first limit is charged nothing; one that ends
// under a later limit is charged the limits it exhausted before and the limit
// just below the one it ended under, which it certainly used. The steps
// charged to a text are a function of the definition and the text alone.
//
// The engine does not count every kind of work (a greedy run inside a
// lookahead is one step however long), so a clock backstop stays beside the
// count, far above the work the step allowance lets through.
class TieredSearch
{
public:
    struct Tier {
        QRegularExpression expression;
        qint64 limit = 0; // the match limit of the tier; the last tier runs under the engine's own
    };
    static constexpr qint64 FirstLimit = 1000;
    static constexpr qint64 Growth = 8;
    static constexpr int LimitedTiers = 5; // 1,000 to 4,096,000 steps
    // The engine's own limit (the last tier), as built by its default.
    static constexpr qint64 EngineLimit = 10'000'000;

    // The tiers of a valid expression, the expression itself last; each tier
    // is compiled at once, so that copies may search from several threads.
    static QList<Tier> tiersFor(const QRegularExpression &expression);

    enum class Stop {
        None, // still searching
        End, // no further match
        GaveUp, // the engine gave a search up under its own limit
        OverSteps, // the steps charged passed the allowance
        OverTime, // the clock backstop ran out
    };

    // tiers and text must outlive the search.
    TieredSearch(
        const QList<Tier> &tiers, const QString &text, qint64 allowedSteps, std::chrono::nanoseconds allowedTime);

    // The next non-empty match (empty matches are passed over; after one, the
    // engine looks for a longer match at the same place and then searches on
    // from the next character). False once the searching stops.
    bool next(qsizetype &start, qsizetype &length);

    Stop stop() const { return m_stop; }
    // Where the search the engine gave up began (Stop::GaveUp), in UTF-16 code units.
    qsizetype gaveUpAt() const { return m_gaveUpAt; }
    qint64 stepsCharged() const { return m_charged; }

private:
    struct Attempt {
        bool gaveUp = false;
        bool found = false;
        qsizetype start = 0;
        qsizetype length = 0;
    };

    // The search from where the last one ended, under one tier's limit.
    Attempt attempt(const QRegularExpression &expression) const;
    // Whether the searches after the empty match at m_position find nothing
    // without the engine giving up.
    bool endsAfterEmpty(const QRegularExpression &expression) const;
    qsizetype nextCharacter(qsizetype position) const;
    // Where the search given up under the last tier began.
    qsizetype gaveUpOffset() const;

    const QList<Tier> &m_tiers;
    const QString &m_text;
    qint64 m_allowedSteps;
    qint64 m_charged = 0;
    SearchBudget m_clock;
    QRegularExpression::MatchOptions m_checked;
    qsizetype m_position = 0;
    bool m_afterEmpty = false;
    Stop m_stop = Stop::None;
    qsizetype m_gaveUpAt = -1;
};

} // namespace tallymere
