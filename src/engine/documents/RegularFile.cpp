#include "documents/RegularFile.h"

#include <QFile>

#include <sys/stat.h>

namespace tallymere
{

QString RegularFile::otherKind(const QString &path)
{
    struct stat status {
    };
    // stat follows symbolic links and opens nothing, so a pipe cannot block here.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return QString();
    switch (status.st_mode & S_IFMT) {
    case S_IFREG:
        return QString();
    case S_IFDIR:
        return QStringLiteral("a folder");
    case S_IFCHR:
    case S_IFBLK:
        return QStringLiteral("a device");
    case S_IFIFO:
        return QStringLiteral("a named pipe");
    case S_IFSOCK:
        return QStringLiteral("a socket");
    default:
        return QStringLiteral("a special file");
    }
}

QString RegularFile::refusal(const QString &path)
{
    const QString kind = otherKind(path);
    if (kind.isEmpty())
        return QString();
    if (kind == QLatin1String("a folder"))
        return QStringLiteral("%1 is a folder, not a file").arg(path);
    return QStringLiteral("%1 is not a regular file (%2)").arg(path, kind);
}

Result<QByteArray> RegularFile::read(const QString &path, qint64 maxBytes, const QString &tooLarge)
{
    if (const QString refused = refusal(path); !refused.isEmpty())
        return Result<QByteArray>::failure(refused);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Result<QByteArray>::failure(file.errorString());
    // The path may have been replaced between the check and the opening.
    if (file.isSequential())
        return Result<QByteArray>::failure(QStringLiteral("%1 is not a regular file").arg(path));
    if (file.size() > maxBytes)
        return Result<QByteArray>::failure(tooLarge);
    // The size a file claims can change while it is read: the reading goes on
    // to the end of the file, whatever it claimed, and stops past the limit.
    QByteArray bytes;
    bytes.reserve(qsizetype(file.size()) + 1);
    constexpr qint64 ChunkSize = qint64(1) << 20;
    while (bytes.size() <= maxBytes) {
        const QByteArray chunk = file.read(qMin(ChunkSize, maxBytes + 1 - bytes.size()));
        if (file.error() != QFileDevice::NoError)
            return Result<QByteArray>::failure(file.errorString());
        if (chunk.isEmpty())
            break;
        bytes += chunk;
    }
    if (bytes.size() > maxBytes)
        return Result<QByteArray>::failure(tooLarge);
    return bytes;
}

} // namespace tallymere
