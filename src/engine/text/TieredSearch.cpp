#include "text/TieredSearch.h"

namespace tallymere
{

QList<TieredSearch::Tier> TieredSearch::tiersFor(const QRegularExpression &expression)
{
    QList<Tier> tiers;
    qint64 limit = FirstLimit;
    for (int i = 0; i < LimitedTiers; ++i, limit *= Growth) {
        // A limit set at the start of the pattern can only lower the engine's own.
        QRegularExpression limited(
            QStringLiteral("(*LIMIT_MATCH=%1)").arg(limit) + expression.pattern(), expression.patternOptions());
        limited.optimize();
        tiers.append({ std::move(limited), limit });
    }
    QRegularExpression own = expression;
    own.optimize();
    tiers.append({ std::move(own), EngineLimit });
    return tiers;
}

TieredSearch::TieredSearch(
    const QList<Tier> &tiers, const QString &text, qint64 allowedSteps, std::chrono::nanoseconds allowedTime)
    : m_tiers(tiers)
    , m_text(text)
    , m_allowedSteps(allowedSteps)
    , m_clock(allowedTime)
    // The engine checks the whole subject at every search unless told it is
    // valid: checked once here, or every search would cost the whole text.
    // An invalid text is left to the engine, which refuses every search of it.
    , m_checked(QStringView(text).isValidUtf16() ? QRegularExpression::DontCheckSubjectStringMatchOption
                                                 : QRegularExpression::NoMatchOption)
{
}

qsizetype TieredSearch::nextCharacter(qsizetype position) const
{
    qsizetype next = position + 1;
    if (next < m_text.size() && m_text.at(position).isHighSurrogate() && m_text.at(next).isLowSurrogate())
        ++next;
    return next;
}

bool TieredSearch::endsAfterEmpty(const QRegularExpression &expression) const
{
    if (!expression
             .match(m_text, m_position, QRegularExpression::NormalMatch,
                 m_checked | QRegularExpression::AnchorAtOffsetMatchOption)
             .isValid())
        return false;
    const qsizetype next = nextCharacter(m_position);
    return next > m_text.size() || expression.match(m_text, next, QRegularExpression::NormalMatch, m_checked).isValid();
}

TieredSearch::Attempt TieredSearch::attempt(const QRegularExpression &expression) const
{
    const auto fromMatch = [](const QRegularExpressionMatch &match) {
        if (!match.isValid())
            return Attempt { true, false, 0, 0 };
        if (!match.hasMatch())
            return Attempt {};
        return Attempt { false, true, match.capturedStart(0), match.capturedLength(0) };
    };
    if (!m_afterEmpty)
        return fromMatch(expression.match(m_text, m_position, QRegularExpression::NormalMatch, m_checked));
    // An iterator started at the empty match finds it again, then makes the
    // engine's own search after an empty match.
    QRegularExpressionMatchIterator it
        = expression.globalMatch(m_text, m_position, QRegularExpression::NormalMatch, m_checked);
    if (it.hasNext()) {
        const QRegularExpressionMatch first = it.next();
        if (first.capturedStart(0) != m_position || first.capturedLength(0) != 0)
            return fromMatch(first);
        if (it.hasNext())
            return fromMatch(it.next());
    }
    // The iterator ends alike on no further match and on a search given up.
    return endsAfterEmpty(expression) ? Attempt {} : Attempt { true, false, 0, 0 };
}

qsizetype TieredSearch::gaveUpOffset() const
{
    if (!m_afterEmpty)
        return m_position;
    const QRegularExpression &own = m_tiers.constLast().expression;
    const bool anchoredValid = own.match(m_text, m_position, QRegularExpression::NormalMatch,
                                      m_checked | QRegularExpression::AnchorAtOffsetMatchOption)
                                   .isValid();
    return anchoredValid ? nextCharacter(m_position) : m_position;
}

bool TieredSearch::next(qsizetype &start, qsizetype &length)
{
    while (m_stop == Stop::None) {
        if (!m_clock.spend()) {
            m_stop = Stop::OverTime;
            break;
        }
        Attempt found;
        qint64 spent = 0;
        qsizetype tier = 0;
        for (; tier < m_tiers.size(); ++tier) {
            found = attempt(m_tiers.at(tier).expression);
            if (!found.gaveUp)
                break;
            spent += m_tiers.at(tier).limit;
        }
        if (tier == m_tiers.size()) {
            m_stop = Stop::GaveUp;
            m_gaveUpAt = gaveUpOffset();
            break;
        }
        if (tier > 0)
            spent += m_tiers.at(tier - 1).limit;
        m_charged += spent;
        if (m_charged > m_allowedSteps) {
            m_stop = Stop::OverSteps;
            break;
        }
        if (!found.found) {
            m_stop = Stop::End;
            break;
        }
        m_position = found.start + found.length;
        m_afterEmpty = found.length == 0;
        if (found.length != 0) {
            start = found.start;
            length = found.length;
            return true;
        }
    }
    return false;
}

} // namespace tallymere
