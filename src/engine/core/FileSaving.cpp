/*
 * Implements checked file saving. saveFile opens a QSaveFile, writes through writeAll and finishes
 * with commitSaveFile, and each step returns a failing Status whose text comes from fileErrorText.
 * errno is set to zero before every call whose failure may set it, so that a value left over from
 * earlier work is not reported.
 */
#include "core/FileSaving.h"

#include <QFileDevice>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace tallymere
{

namespace
{
QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}
} // namespace

QString fileErrorText(const QFileDevice &file, int systemError)
{
    const QString own = file.errorString();
    // A device whose error was reset after a failed write reports "Unknown error".
    if (file.error() != QFileDevice::NoError && !own.isEmpty() && own != QLatin1String("Unknown error"))
        return own;
    // Falls back to the system's text when the device has no usable message of its own.
    if (systemError != 0)
        return systemText(systemError);
    // If there is neither a device message nor an errno, the EIO text is used.
    return own.isEmpty() ? systemText(EIO) : own;
}

Status writeAll(QFileDevice &file, const QByteArray &bytes)
{
    errno = 0;
    if (file.write(bytes) != bytes.size())
        return Status::failure(fileErrorText(file, errno));
    return {};
}

Status commitSaveFile(QSaveFile &file)
{
    errno = 0;
    if (!file.flush()) {
        const QString error = fileErrorText(file, errno);
        // The error text is read before cancelling, so it describes the failed flush.
        file.cancelWriting();
        return Status::failure(error);
    }
    errno = 0;
    if (!file.commit())
        return Status::failure(fileErrorText(file, errno));
    return {};
}

Status saveFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return Status::failure(fileErrorText(file, errno));
    if (Status written = writeAll(file, bytes); !written.ok()) {
        // Drops the temporary file, so the target keeps its old content.
        file.cancelWriting();
        return written;
    }
    return commitSaveFile(file);
}

} // namespace tallymere
