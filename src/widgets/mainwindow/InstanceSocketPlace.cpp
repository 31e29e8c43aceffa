/*
 * Chooses where the single window of a user and store listens. currentEnvironment gathers the
 * platform, folders, store path and user id. candidateFolders lists the folders whose socket path
 * fits, and serverName takes the first one that claimFolder accepts. On Windows the hashed name
 * alone is returned and no folder is checked.
 */
#include "widgets/mainwindow/InstanceSocketPlace.h"

#include "core/PathIdentity.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tallymere
{

namespace
{
// The longest path a local socket address holds, without its closing zero.
qsizetype longestSocketPath(Platform platform)
{
    // One byte of the address's path field is kept for the closing zero.
    return platform == Platform::Linux ? 107 : 103;
}
} // namespace

InstanceSocketPlace::Environment InstanceSocketPlace::currentEnvironment(const QString &storePath)
{
    Environment environment;
    environment.platform = currentPlatform();
    environment.runtimeDirectory = qEnvironmentVariable("XDG_RUNTIME_DIR");
    environment.tempDirectory = QDir::tempPath();
    const QFileInfo store(storePath);
    // Only the folder goes through canonicalPath; the file name is appended as given.
    environment.storePath = canonicalPath(store.absolutePath()) + QLatin1Char('/') + store.fileName();
#ifdef Q_OS_UNIX
    environment.userId = uint(::geteuid());
#endif
    return environment;
}

QString InstanceSocketPlace::socketName(const QString &storePath)
{
    // The name is the first 24 hex digits of the path's SHA-256, so it is always "tallymere-" plus
    // 24 characters, 34 in all, whatever the path's length.
    const QByteArray hash = QCryptographicHash::hash(storePath.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    return QStringLiteral("tallymere-") + QString::fromLatin1(hash);
}

QList<InstanceSocketPlace::Folder> InstanceSocketPlace::candidateFolders(const Environment &environment)
{
    if (environment.platform == Platform::Windows)
        return {};
    // A relative or empty path gives an empty entry, which is skipped below. Only the user's
    // subfolder of the temporary folder, such as /tmp/tallymere-1000, is marked for creation.
    const QList<Folder> all {
        { QDir::isAbsolutePath(environment.runtimeDirectory) ? QDir::cleanPath(environment.runtimeDirectory)
                                                             : QString(),
            false },
        { QDir::isAbsolutePath(environment.tempDirectory)
                ? QDir::cleanPath(environment.tempDirectory) + QStringLiteral("/tallymere-%1").arg(environment.userId)
                : QString(),
            true },
        { QDir::isAbsolutePath(environment.storePath) ? QFileInfo(environment.storePath).absolutePath() : QString(),
            false },
    };
    const QString name = socketName(environment.storePath);
    QList<Folder> folders;
    for (const Folder &folder : all) {
        if (folder.path.isEmpty())
            continue;
        const QString socket = folder.path + QLatin1Char('/') + name;
        // Folder, slash and the 34-character name must fit, so the folder's encoded path may be at
        // most 72 bytes on Linux and 68 elsewhere.
        if (QFile::encodeName(socket).size() > longestSocketPath(environment.platform))
            continue;
        // Equal paths are kept once and the earlier entry wins, for example when the runtime
        // folder is also the store's folder.
        const bool seen = std::any_of(
            folders.cbegin(), folders.cend(), [&](const Folder &kept) { return kept.path == folder.path; });
        if (!seen)
            folders << folder;
    }
    return folders;
}

Result<QString> InstanceSocketPlace::serverName(const Environment &environment)
{
    const QString name = socketName(environment.storePath);
    if (environment.platform == Platform::Windows)
        return name;
    const QList<Folder> folders = candidateFolders(environment);
    QStringList refusals;
    for (const Folder &folder : folders) {
        const Status claimed = claimFolder(folder, environment.userId);
        if (claimed.ok())
            return QString(folder.path + QLatin1Char('/') + name);
        refusals << claimed.error();
    }
    if (refusals.isEmpty())
        refusals << QStringLiteral("no folder gives a socket path short enough");
    return Result<QString>::failure(
        QStringLiteral("No folder of this user's own can hold the window's socket: %1.").arg(refusals.join(u"; ")));
}

Status InstanceSocketPlace::claimFolder(const Folder &folder, uint userId)
{
#ifdef Q_OS_UNIX
    const QByteArray path = QFile::encodeName(folder.path);
    const QString shown = QDir::toNativeSeparators(folder.path);
    struct stat info {
    };
    // lstat reports the entry itself, not a link's target. A missing folder is made with mode
    // 0700, and EEXIST is accepted because another start may have just made it.
    if (::lstat(path.constData(), &info) != 0 && errno == ENOENT && folder.create) {
        if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
            return Status::failure(
                QStringLiteral("%1 cannot be made (%2)").arg(shown, QString::fromLocal8Bit(std::strerror(errno))));
    }
    // The folder is checked again after any mkdir, so the tests below see what is there now. A
    // link, even one to a folder, fails S_ISDIR.
    if (::lstat(path.constData(), &info) != 0)
        return Status::failure(
            QStringLiteral("%1 cannot be read (%2)").arg(shown, QString::fromLocal8Bit(std::strerror(errno))));
    if (!S_ISDIR(info.st_mode))
        return Status::failure(QStringLiteral("%1 is not a folder").arg(shown));
    if (info.st_uid != userId)
        return Status::failure(QStringLiteral("%1 belongs to another user (id %2)").arg(shown).arg(info.st_uid));
    // Group or other write bits refuse the folder; the mode is shown as four octal digits, such as
    // "0777".
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return Status::failure(QStringLiteral("%1 may be written by other users (mode %2)")
                                   .arg(shown)
                                   .arg(info.st_mode & 07777, 4, 8, QLatin1Char('0')));
    return {};
#else
    Q_UNUSED(folder);
    Q_UNUSED(userId);
    // Other systems accept every folder.
    return {};
#endif
}

} // namespace tallymere
