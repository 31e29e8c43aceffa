#include "files/TargetPaths.h"

#include <QDir>
#include <QFileInfo>

namespace tallymere
{

namespace TargetPaths
{

namespace
{
QString identity(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}
} // namespace

bool isSameFile(const QString &a, const QString &b)
{
    return identity(a) == identity(b);
}

qsizetype indexOfSameFile(const QStringList &paths, const QString &path)
{
    const QString wanted = identity(path);
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (identity(paths.at(i)) == wanted)
            return i;
    }
    return -1;
}

QString savePathBeside(const QString &base, const QString &extension, const QStringList &loaded)
{
    const QFileInfo info(base);
    const QString stem = info.absolutePath() + QLatin1Char('/') + info.completeBaseName();
    QString path = stem + extension;
    for (int n = 1; indexOfSameFile(loaded, path) >= 0; ++n)
        path = stem + QStringLiteral("_profile") + (n > 1 ? QString::number(n) : QString()) + extension;
    return path;
}

} // namespace TargetPaths

} // namespace tallymere
