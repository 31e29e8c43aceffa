/*
 * Finds a path among others by the file it names, through isSameFile, and proposes an export path
 * beside a text that names no loaded text.
 */
#include "widgets/files/TargetPaths.h"

#include "core/PathIdentity.h"

#include <QFileInfo>

namespace tallymere
{

namespace TargetPaths
{

qsizetype indexOfSameFile(const QStringList &paths, const QString &path)
{
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (isSameFile(paths.at(i), path))
            return i;
    }
    return -1;
}

QString savePathBeside(const QString &base, const QString &extension, const QStringList &loaded)
{
    const QFileInfo info(base);
    const QString stem = info.absolutePath() + QLatin1Char('/') + info.completeBaseName();
    QString path = stem + extension;
    // Tries "dir/a" plus the extension, then "dir/a_profile", then "dir/a_profile2", and so on,
    // until no loaded path names the same file.
    for (int n = 1; indexOfSameFile(loaded, path) >= 0; ++n)
        path = stem + QStringLiteral("_profile") + (n > 1 ? QString::number(n) : QString()) + extension;
    return path;
}

} // namespace TargetPaths

} // namespace tallymere
