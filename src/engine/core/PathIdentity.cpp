/*
 * Decides when two path spellings name one file. The first test is the canonical path; the second,
 * on non-Windows systems, is the device and file number that stat gives. canonicalPath resolves
 * links only for existing paths and just cleans the others. isSameFile and mergeSamePaths combine
 * both tests.
 */
#include "core/PathIdentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <optional>
#include <utility>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace tallymere
{

namespace
{
// The device and file number of an existing file; absent where the system
// has none to give.
std::optional<std::pair<quint64, quint64>> fileNumber(const QString &path)
{
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    return std::nullopt;
#else
    struct stat status {
    };
    // A path that stat cannot reach, such as a missing file, has no number.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return std::make_pair(static_cast<quint64>(status.st_dev), static_cast<quint64>(status.st_ino));
#endif
}
} // namespace

QString canonicalPath(const QString &path)
{
    if (path.isEmpty())
        return path;
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath is empty for a missing path, so such a path is compared only in its
    // cleaned absolute form.
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool isSameFile(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    if (canonicalPath(a) == canonicalPath(b))
        return true;
    const auto first = fileNumber(a);
    // Both paths need stat results with equal pairs; a first path with no number never matches
    // here.
    return first && first == fileNumber(b);
}

QStringList mergeSamePaths(const QStringList &paths)
{
    QStringList kept;
    QSet<QString> seenPaths;
    QSet<std::pair<quint64, quint64>> seenFiles;
    for (const QString &path : paths) {
        const QString canonical = canonicalPath(path);
        const auto number = fileNumber(path);
        // A path is dropped if it matches an earlier path by either key. For example, a hard link
        // whose canonical path differs is still caught by its file number.
        if (seenPaths.contains(canonical) || (number && seenFiles.contains(*number)))
            continue;
        seenPaths.insert(canonical);
        if (number)
            seenFiles.insert(*number);
        kept.append(path);
    }
    return kept;
}

} // namespace tallymere
