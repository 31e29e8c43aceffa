/*
 * Turns the update server's response body into a JSON object and judges it against the running
 * version and platform. parse must succeed before evaluate runs. evaluate reads "version" and
 * "platforms", compares the versions through ReleaseVersion, and uses entry_build to settle a tie
 * against the local build number.
 */
#include "updates/ReleaseManifest.h"

#include "updates/ReleaseVersion.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>
#include <limits>

namespace tallymere
{

Result<QJsonObject> ReleaseManifest::parse(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    QString detail;
    // A syntax error takes precedence; valid JSON that is an array or a scalar also fails.
    if (error.error != QJsonParseError::NoError)
        detail = QStringLiteral("%1 at offset %2").arg(error.errorString()).arg(error.offset);
    else if (!document.isObject())
        detail = QStringLiteral("the response is not a JSON object");
    if (!detail.isEmpty())
        return Result<QJsonObject>::failure(
            QStringLiteral("Data error: Invalid response from update server.\n") + detail);
    return document.object();
}

int ReleaseManifest::entry_build(const QJsonValue &build)
{
    if (build.isUndefined() || build.isNull())
        return 1;
    const double value = build.toDouble(std::numeric_limits<double>::quiet_NaN());
    // Anything but a finite whole JSON number in int range gives 1: 12.0 gives 12, while 12.5,
    // "12" and 1e12 give 1.
    if (!build.isDouble() || !std::isfinite(value) || std::floor(value) != value
        || value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return 1;
    return int(value);
}

ReleaseManifest::Verdict ReleaseManifest::evaluate(
    const QJsonObject &manifest, const QString &currentVersion, const QString &platformKey, int localBuild)
{
    using Kind = Verdict::Kind;
    const QJsonValue versionValue = manifest.value(QLatin1String("version"));
    // A missing or null version passes this check, but it becomes an empty text and fails below
    // with a different message.
    if (!versionValue.isString() && !versionValue.isUndefined() && !versionValue.isNull())
        return { Kind::Failed, QStringLiteral("Error processing version data: \"version\" is not a text") };
    const QString remoteText = versionValue.toString();
    if (remoteText.isEmpty())
        return { Kind::Failed, QStringLiteral("Invalid version data from server.") };

    const auto current = ReleaseVersion::parse(currentVersion);
    if (!current)
        return { Kind::Failed, QStringLiteral("Invalid version format: ") + current.error() };
    const auto remote = ReleaseVersion::parse(remoteText);
    if (!remote)
        return { Kind::Failed, QStringLiteral("Invalid version format: ") + remote.error() };

    const QJsonValue platforms = manifest.value(QLatin1String("platforms"));
    if (!platforms.isUndefined() && !platforms.isNull() && !platforms.isObject())
        return { Kind::Failed, QStringLiteral("Error processing version data: \"platforms\" is not an object") };
    const QJsonValue entry = platforms.toObject().value(platformKey);
    if (!entry.isUndefined() && !entry.isNull() && !entry.isObject())
        return { Kind::Failed,
            QStringLiteral("Error processing version data: the entry for \"%1\" is not an object").arg(platformKey) };
    const QJsonObject entryObject = entry.toObject();
    // An absent or null "platforms", or no entry for this key, means no release is offered here,
    // so the result is no update rather than a failure.
    if (entryObject.isEmpty())
        return { Kind::NoUpdate, QString() };

    const int order = remote->compare(*current);
    // With current "2.4" and remote "2.4.0", compare gives 0 because missing numbers count as
    // zero; an entry build of 7 against localBuild 5 then reports an update. Without a "build"
    // key, equal versions never do.
    const bool newerBuild = order == 0 && entryObject.contains(QLatin1String("build"))
        && entry_build(entryObject.value(QLatin1String("build"))) > localBuild;
    return { order > 0 || newerBuild ? Kind::UpdateAvailable : Kind::NoUpdate, QString() };
}

} // namespace tallymere
