/*
 * Resolves resource, support and writable paths from an Environment captured at construction, so
 * one object answers from a single platform, home and install state. Writable paths are
 * support-folder paths, filled on use by copying the matching resource file, or the whole resource
 * folder, with modification times kept. On Windows the resource folder itself is the writable
 * place and nothing is copied.
 */
#include "config/GetBaseNames.h"

#include "config/BuildPaths.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace tallymere
{

namespace
{

// A last component names a folder when it has no dot other than a leading or a trailing one.
bool namesFolder(const QString &path)
{
    // Only the text after the last slash counts: "lists/master_list.txt" gives "master_list.txt"
    // and names a file, while ".cache" and "lists." lose their dot and name folders.
    QString last = path.section(QLatin1Char('/'), -1);
    if (last.startsWith(QLatin1Char('.')))
        last.remove(0, 1);
    if (last.endsWith(QLatin1Char('.')))
        last.chop(1);
    return !last.contains(QLatin1Char('.'));
}

bool copyFileKeepingTimes(const QString &source, const QString &target)
{
    // QFile::copy does not overwrite, so an existing target is removed first; a target that cannot
    // be removed fails the copy.
    if (QFileInfo::exists(target) && !QFile::remove(target))
        return false;
    if (!QFile::copy(source, target))
        return false;
    QFile copy(target);
    const QFileInfo info(source);
    QFile::setPermissions(target, info.permissions());
    // A read-only copy cannot have its time set; open it briefly writable.
    const auto permissions = copy.permissions();
    QFile::setPermissions(target, permissions | QFileDevice::WriteOwner);
    // A failure to open the file or set its time still counts as a copy; the permissions are put
    // back either way.
    if (copy.open(QIODevice::ReadWrite)) {
        copy.setFileTime(info.lastModified(), QFileDevice::FileModificationTime);
        copy.close();
    }
    QFile::setPermissions(target, permissions);
    return true;
}

void copyTree(const QString &source, const QString &target)
{
    QDir().mkpath(target);
    // Hidden entries are included and folders are walked recursively; every file is copied again,
    // replacing one of the same name in the target.
    QDirIterator it(source, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    const QDir sourceDir(source);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString destination = target + QLatin1Char('/') + sourceDir.relativeFilePath(path);
        if (it.fileInfo().isDir())
            QDir().mkpath(destination);
        else
            copyFileKeepingTimes(path, destination);
    }
}

} // namespace

QString GetBaseNames::installedResourceFolder(const QString &appDir)
{
    // The folder beside the program is tried first, then the installation's data folder one level
    // up; the first that exists is returned, cleaned of the "..".
    const QStringList candidates = {
        appDir + QStringLiteral("/app_resources"),
        appDir + QStringLiteral("/../") + QString::fromUtf8(kInstallDataDir) + QStringLiteral("/app_resources"),
    };
    for (const QString &candidate : candidates) {
        if (QFileInfo(candidate).isDir())
            return QDir::cleanPath(candidate);
    }
    return QString();
}

GetBaseNames::GetBaseNames(const QString &resourceFolderName)
    : m_env(currentEnvironment(resourceFolderName))
{
}

GetBaseNames::GetBaseNames(Environment environment)
    : m_env(std::move(environment))
{
}

GetBaseNames::Environment GetBaseNames::currentEnvironment(const QString &resourceFolderName)
{
    Environment env;
    env.platform = currentPlatform();
    env.home = QDir::fromNativeSeparators(QDir::homePath());
    if (qEnvironmentVariableIsSet("XDG_DATA_HOME"))
        env.xdgDataHome = qEnvironmentVariable("XDG_DATA_HOME");

    QString installed;
    // applicationDirPath needs an application object, so without one the source-tree folder is
    // used.
    if (QCoreApplication::instance())
        installed = installedResourceFolder(QCoreApplication::applicationDirPath());
    if (!installed.isEmpty()) {
        env.installed = true;
        env.resourceBase = QDir::fromNativeSeparators(installed);
    } else {
        env.resourceBase = QString::fromUtf8(kSourceTree) + QLatin1Char('/') + resourceFolderName;
    }
    return env;
}

QString GetBaseNames::join(const QString &base, const QString &relative)
{
    // An empty relative path gives the base itself, with no trailing slash.
    if (relative.isEmpty())
        return base;
    return base + QLatin1Char('/') + relative;
}

QString GetBaseNames::get_resource_path(const QString &relative) const
{
    return join(m_env.resourceBase, relative);
}

QString GetBaseNames::supportFolder() const
{
    switch (m_env.platform) {
    case Platform::Windows:
        return m_env.resourceBase;
    case Platform::MacOS:
        return m_env.home + QStringLiteral("/Library/Application Support/") + supportFolderName();
    case Platform::Linux: {
        // A blank or whitespace-only XDG_DATA_HOME counts as unset.
        const QString xdg = m_env.xdgDataHome.value_or(QString()).trimmed();
        if (!xdg.isEmpty())
            return QDir::fromNativeSeparators(xdg) + QLatin1Char('/') + supportFolderName();
        return m_env.home + QStringLiteral("/.local/share/") + supportFolderName();
    }
    case Platform::Other:
        break;
    }
    return QString();
}

QString GetBaseNames::get_application_support_path(const QString &relative) const
{
    const QString folder = supportFolder();
    if (folder.isEmpty())
        return QString();
    const QString result = join(folder, relative);
    // Only an installed program on macOS or Linux creates the folder; for a file it creates the
    // parent, e.g. "lists" under the support folder for "lists/master_list.txt".
    if (m_env.installed && (m_env.platform == Platform::MacOS || m_env.platform == Platform::Linux))
        QDir().mkpath(relative.isEmpty() ? folder : QFileInfo(result).path());
    return result;
}

QString GetBaseNames::get_writable_path(const QString &relative) const
{
    const QString target = get_application_support_path(relative);
    // On Windows the support folder is the resource folder, so the file is already in place.
    if (m_env.platform == Platform::Windows || target.isEmpty())
        return target;

    const QString source = get_resource_path(relative);
    if (namesFolder(target)) {
        QDir().mkpath(target);
        if (QFileInfo(source).isDir())
            copyTree(source, target);
        return target;
    }

    // An existing file is not replaced, so a changed copy is kept; when the resource has no such
    // file, the path is still returned with nothing copied.
    if (QFileInfo::exists(target))
        return target;
    QDir().mkpath(QFileInfo(target).path());
    if (QFileInfo(source).isFile())
        copyFileKeepingTimes(source, target);
    return target;
}

} // namespace tallymere
