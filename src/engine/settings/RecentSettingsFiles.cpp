#include "settings/RecentSettingsFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace tallymere
{

namespace
{
const QString kKey = QStringLiteral("recentSettingsFiles");

QString cleanPath(const QString &path)
{
    return QDir::fromNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
}
} // namespace

QString RecentSettingsFiles::defaultLocation()
{
    return QDir::fromNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        + QStringLiteral("/brackenfold.tallymere/recent.conf");
}

RecentSettingsFiles::RecentSettingsFiles(const QString &storagePath)
    : m_storagePath(storagePath)
{
}

QStringList RecentSettingsFiles::paths() const
{
    const QSettings settings(m_storagePath, QSettings::IniFormat);
    QStringList listed;
    for (const QString &path : settings.value(kKey).toStringList()) {
        // A list edited by hand may hold blanks, relative paths or repeats.
        if (path.isEmpty() || QDir::isRelativePath(path))
            continue;
        const QString clean = cleanPath(path);
        if (!listed.contains(clean))
            listed << clean;
    }
    return listed.mid(0, kLimit);
}

QString RecentSettingsFiles::add(const QString &path)
{
    const QString added = cleanPath(path);
    return store((QStringList { added } + othersThatExist(added)).mid(0, kLimit));
}

QString RecentSettingsFiles::remove(const QString &path)
{
    return store(othersThatExist(cleanPath(path)));
}

QStringList RecentSettingsFiles::othersThatExist(const QString &path) const
{
    QStringList kept;
    for (const QString &listed : paths())
        if (listed != path && QFileInfo::exists(listed))
            kept << listed;
    return kept;
}

QString RecentSettingsFiles::store(const QStringList &paths) const
{
    QSettings settings(m_storagePath, QSettings::IniFormat);
    settings.setValue(kKey, paths);
    settings.sync();
    switch (settings.status()) {
    case QSettings::NoError:
        return {};
    case QSettings::AccessError:
        return QStringLiteral("The list of recent settings files could not be written to %1.").arg(m_storagePath);
    case QSettings::FormatError:
        return QStringLiteral("The list of recent settings files at %1 could not be read.").arg(m_storagePath);
    }
    return {};
}

} // namespace tallymere
