#pragma once

#include "core/Result.h"

#include <QString>
#include <QStringList>

namespace tallymere
{

// The settings files last imported or exported, newest first, for the File
// menu's "Open Recent Settings". The list is kept with QSettings in a small
// file of the user's configuration folder; it is the only thing kept there:
// the configuration itself still starts from its defaults.
class RecentSettingsFiles
{
public:
    // How many files the list keeps.
    static constexpr int kLimit = 8;
    // The largest list file that is read: eight paths take a few kilobytes;
    // a larger file was not written by this program and is not read.
    static constexpr qint64 kMaxStorageBytes = 4 * 1024 * 1024;

    // The list's file in the per-user configuration folder
    // ($XDG_CONFIG_HOME/brackenfold.tallymere/recent.conf on Linux).
    static QString defaultLocation();

    // A list kept in the file at storagePath (created on the first change).
    explicit RecentSettingsFiles(const QString &storagePath = defaultLocation());

    const QString &storagePath() const { return m_storagePath; }

    // The files, newest first, as absolute paths with "/" separators; files
    // that are gone are still listed until the next change. Only the first
    // entries the list needs are looked at, once each, however many the file
    // holds. Fails when the list's file is not a regular file (a named pipe
    // would block the reading) or is larger than kMaxStorageBytes; a missing
    // file is an empty list.
    Result<QStringList> read() const;
    // The files of read(), or none when the list cannot be read.
    QStringList paths() const;
    // Puts the file first (once, however it was spelt), drops the files that
    // are gone and keeps the first kLimit. An error text when the list could
    // not be written, else empty.
    QString add(const QString &path);
    // Takes the file off the list (the same drop of gone files and limit).
    QString remove(const QString &path);

private:
    QString m_storagePath;

    QString store(const QStringList &paths) const;
    // The listed files that still exist, path (a clean one) left out.
    QStringList othersThatExist(const QString &path) const;
    // Why the list's file cannot be handed to QSettings, or empty.
    QString storageRefusal() const;
};

} // namespace tallymere
