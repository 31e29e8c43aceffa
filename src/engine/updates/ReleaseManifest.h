#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QVariantMap>

namespace tallymere
{

// The release manifest the update server publishes, and what it means for
// the running program.
class ReleaseManifest
{
public:
    // What a manifest says for the running version and platform.
    struct Verdict {
        enum class Kind { UpdateAvailable, NoUpdate, Failed };
        Kind kind = Kind::Failed;
        QString message; // the failure message when Failed
    };

    // The body as served: a JSON object, or the data error with the parser's detail.
    static Result<QJsonObject> parse(const QByteArray &body);

    // Whether the manifest offers a newer release than currentVersion (or the
    // same release with a newer build) for the platform key, whose local build
    // number is localBuild.
    static Verdict evaluate(
        const QJsonObject &manifest, const QString &currentVersion, const QString &platformKey, int localBuild);

    // The "build" of a platform entry: a whole number, else 1.
    static int entry_build(const QJsonValue &build);
};

} // namespace tallymere
