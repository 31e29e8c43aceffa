#pragma once

#include "core/Result.h"

#include <QList>
#include <QString>

namespace tallymere
{

// A release version: dotted release numbers and an optional pre-release marker
// (alpha, beta or release candidate, with a number), as in "2.4.0-beta1",
// "2.4b1" or "2.4.0.rc.2".
class ReleaseVersion
{
public:
    enum class Stage { Alpha, Beta, ReleaseCandidate, Final };

    // Fails with the reason when the text is not a version.
    static Result<ReleaseVersion> parse(const QString &text);

    // Release numbers compare numerically, missing trailing numbers count as
    // zero; a pre-release sorts before its release, alpha < beta < rc, then by number.
    int compare(const ReleaseVersion &other) const;
    bool operator<(const ReleaseVersion &other) const { return compare(other) < 0; }
    bool operator==(const ReleaseVersion &other) const { return compare(other) == 0; }

    const QList<qulonglong> &release() const { return m_release; }
    Stage stage() const { return m_stage; }
    qulonglong stageNumber() const { return m_stageNumber; }

private:
    QList<qulonglong> m_release;
    Stage m_stage = Stage::Final;
    qulonglong m_stageNumber = 0;
};

} // namespace tallymere
