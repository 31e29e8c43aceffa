#pragma once

#include "core/Result.h"
#include "settings/SettingsValue.h"

#include <QObject>
#include <QString>

namespace tallymere
{

// Puts the defaults of Settings back and, when made with the path of a settings
// file, applies that file; a file that cannot be loaded is reported through
// signalWarning and leaves the defaults. DB_PATH keeps the store the program opened.
// apply_settings is the one way a settings file's values are taken in: the
// window's import and defaults, and the command line's --settings, use it.
class LoadSettings : public QObject
{
    Q_OBJECT
public:
    explicit LoadSettings(const QString &path = QString(), QObject *parent = nullptr);

    // Whether the file was loaded (true with no file).
    bool load_settings();
    // Puts the defaults back and applies the values of a file already read;
    // DB_PATH keeps the store the program opened.
    static void apply_settings(const SettingsDict &dict);
    // Reads and decodes the file and applies it as apply_settings does; a file
    // that cannot be read or decoded changes nothing.
    static Status load(const QString &path);

    static QString loadFailedMessage();

Q_SIGNALS:
    void signalWarning(const QString &text);

private:
    QString m_path;
};

} // namespace tallymere
