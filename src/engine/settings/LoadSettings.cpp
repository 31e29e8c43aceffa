/*
 * Loads the settings file at a path into the global Settings: load_settings() applies the file's
 * dictionary, or the defaults on an empty path or a failed read, and warns through signalWarning()
 * only on failure.
 */
#include "settings/LoadSettings.h"

#include "config/Settings.h"
#include "settings/SettingsFile.h"

namespace tallymere
{

LoadSettings::LoadSettings(const QString &path, QObject *parent)
    : QObject(parent)
    , m_path(path)
{
}

QString LoadSettings::loadFailedMessage()
{
    return QStringLiteral("The settings file could not be loaded. The in-memory default settings will be used "
                          "instead. See the error below.");
}

bool LoadSettings::load_settings()
{
    if (m_path.isEmpty()) {
        // An empty path means defaults without a warning, and counts as success.
        apply_settings({});
        return true;
    }
    if (const Status loaded = load(m_path); !loaded.ok()) {
        apply_settings({});
        Q_EMIT signalWarning(loadFailedMessage() + QLatin1Char('\n') + loaded.error());
        return false;
    }
    return true;
}

Status LoadSettings::load(const QString &path)
{
    const Result<SettingsDict> read = SettingsFile::read_settings_file(path);
    if (!read.ok())
        return Status::failure(read.error());
    apply_settings(read.value());
    return {};
}

void LoadSettings::apply_settings(const SettingsDict &dict)
{
    // The store stays where the program opened it.
    const QString store = Settings::DB_PATH;
    // Everything is reset before the dictionary is applied; only DB_PATH is carried across, saved
    // first since the reset may replace it.
    Settings::reset_to_defaults();
    Settings::DB_PATH = store;
    SettingsFile::apply_settings_dict(dict);
}

} // namespace tallymere
