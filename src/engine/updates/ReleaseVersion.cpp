/*
 * Parses version texts into release numbers plus a pre-release stage, and orders them; parse fills
 * the private fields that compare then reads.
 */
#include "updates/ReleaseVersion.h"

#include <QRegularExpression>

namespace tallymere
{

Result<ReleaseVersion> ReleaseVersion::parse(const QString &text)
{
    // Static, so it compiles once. It accepts an optional v, dotted digits, then an optional
    // marker in any case with one optional separator on each side and optional digits:
    // "v2.4.0-beta1" gives release 2,4,0, Beta, 1.
    static const QRegularExpression pattern(
        QStringLiteral("^v?(\\d+(?:\\.\\d+)*)(?:[-_.]?(alpha|a|beta|b|rc|c|preview|pre)[-_.]?(\\d*))?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QString trimmed = text.trimmed();
    const QRegularExpressionMatch match = pattern.match(trimmed);
    if (!match.hasMatch())
        return Result<ReleaseVersion>::failure(QStringLiteral("'%1' is not a version").arg(text));

    ReleaseVersion version;
    for (const QString &part : match.captured(1).split(QLatin1Char('.'))) {
        bool ok = false;
        const qulonglong number = part.toULongLong(&ok);
        // The part is all digits, so a failed conversion means the number does not fit in 64 bits.
        if (!ok)
            return Result<ReleaseVersion>::failure(QStringLiteral("'%1' has a release number out of range").arg(text));
        version.m_release.append(number);
    }
    const QString marker = match.captured(2).toLower();
    if (!marker.isEmpty()) {
        // alpha and a give Alpha, beta and b give Beta; rc, c, preview and pre all give
        // ReleaseCandidate. A marker without digits keeps number 0.
        if (marker.startsWith(QLatin1Char('a')))
            version.m_stage = Stage::Alpha;
        else if (marker.startsWith(QLatin1Char('b')))
            version.m_stage = Stage::Beta;
        else
            version.m_stage = Stage::ReleaseCandidate;
        const QString number = match.captured(3);
        if (!number.isEmpty()) {
            bool ok = false;
            version.m_stageNumber = number.toULongLong(&ok);
            if (!ok)
                return Result<ReleaseVersion>::failure(
                    QStringLiteral("'%1' has a pre-release number out of range").arg(text));
        }
    }
    return version;
}

int ReleaseVersion::compare(const ReleaseVersion &other) const
{
    const qsizetype length = std::max(m_release.size(), other.m_release.size());
    for (qsizetype i = 0; i < length; ++i) {
        const qulonglong mine = m_release.value(i, 0);
        const qulonglong theirs = other.m_release.value(i, 0);
        if (mine != theirs)
            return mine < theirs ? -1 : 1;
    }
    // Stage order follows the enum, so Final sorts after every pre-release with the same numbers.
    if (m_stage != other.m_stage)
        return m_stage < other.m_stage ? -1 : 1;
    if (m_stageNumber != other.m_stageNumber)
        return m_stageNumber < other.m_stageNumber ? -1 : 1;
    return 0;
}

} // namespace tallymere
