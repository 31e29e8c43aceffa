/*
 * Keeps the recently used settings files as a list of paths under one key of an INI file handled
 * by QSettings. read() checks the list's file before QSettings touches it, then skips blank and
 * relative entries, merges entries that clean to the same path and stops at kLimit; paths() turns
 * any failure into an empty list. add and remove both rebuild the list from paths() through
 * othersThatExist, so each change also drops entries whose files are gone. store repeats the file
 * checks before writing, and errors come back as texts rather than exceptions.
 */
#include "settings/RecentSettingsFiles.h"

#include "documents/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>

namespace tallymere
{

namespace
{
const QString kKey = QStringLiteral("recentSettingsFiles");

QString cleanPath(const QString &path)
{
    // Makes the path absolute, folds "." and ".." and uses "/" separators, so "/a/./b/../c.json"
    // becomes "/a/c.json"; entries are compared in this form.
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

QString RecentSettingsFiles::storageRefusal() const
{
    if (const QString refused = RegularFile::refusal(m_storagePath); !refused.isEmpty())
        return refused;
    // A missing file has size 0 and passes this check.
    if (QFileInfo(m_storagePath).size() > kMaxStorageBytes)
        return QStringLiteral("%1 is larger than %2 MiB").arg(m_storagePath).arg(kMaxStorageBytes / (1024 * 1024));
    return {};
}

Result<QStringList> RecentSettingsFiles::read() const
{
    if (const QString refused = storageRefusal(); !refused.isEmpty())
        return Result<QStringList>::failure(
            QStringLiteral("The list of recent settings files could not be read: %1.").arg(refused));
    const QSettings settings(m_storagePath, QSettings::IniFormat);
    if (settings.status() == QSettings::FormatError)
        return Result<QStringList>::failure(
            QStringLiteral("The list of recent settings files at %1 could not be read.").arg(m_storagePath));
    QStringList listed;
    QSet<QString> seen;
    // Relative entries are skipped before cleaning, so they are never resolved against the current
    // directory.
    for (const QString &path : settings.value(kKey).toStringList()) {
        // A list edited by hand may hold blanks, relative paths or repeats.
        if (path.isEmpty() || QDir::isRelativePath(path))
            continue;
        const QString clean = cleanPath(path);
        // The first spelling seen wins, so the newest-first order of the file is kept.
        if (seen.contains(clean))
            continue;
        seen.insert(clean);
        listed << clean;
        // Scanning stops here, so a file holding thousands of entries costs no more than kLimit
        // kept ones.
        if (listed.size() == kLimit)
            break;
    }
    return listed;
}

QStringList RecentSettingsFiles::paths() const
{
    Result<QStringList> listed = read();
    // An unreadable list counts as empty, so add and remove then write a fresh list.
    return listed.ok() ? std::move(listed).value() : QStringList();
}

QString RecentSettingsFiles::add(const QString &path)
{
    const QString added = cleanPath(path);
    // The path is put in front and left out of the rest, so a listed file moves to the front. With
    // kLimit entries already present, the oldest one is cut off.
    return store((QStringList { added } + othersThatExist(added)).mid(0, kLimit));
}

QString RecentSettingsFiles::remove(const QString &path)
{
    return store(othersThatExist(cleanPath(path)));
}

QStringList RecentSettingsFiles::othersThatExist(const QString &path) const
{
    QStringList kept;
    // Compares clean paths, because paths() has already cleaned every entry and both callers clean
    // the argument.
    for (const QString &listed : paths())
        if (listed != path && QFileInfo::exists(listed))
            kept << listed;
    return kept;
}

QString RecentSettingsFiles::store(const QStringList &paths) const
{
    // QSettings reads the file again before writing it: a named pipe would
    // block it, and a list too large to read is replaced whole.
    if (const QString refused = RegularFile::refusal(m_storagePath); !refused.isEmpty())
        return QStringLiteral("The list of recent settings files could not be written: %1.").arg(refused);
    // Removing an oversized file first keeps QSettings from reading it back before the write.
    if (QFileInfo(m_storagePath).size() > kMaxStorageBytes && !QFile::remove(m_storagePath))
        return QStringLiteral("The list of recent settings files could not be written to %1.").arg(m_storagePath);
    QSettings settings(m_storagePath, QSettings::IniFormat);
    settings.setValue(kKey, paths);
    // sync() performs the write, and status() then reports how it went.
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
