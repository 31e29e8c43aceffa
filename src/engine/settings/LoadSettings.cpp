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
    // The store stays where the program opened it.
    const QString store = Settings::DB_PATH;
    const auto resetKeepingStore = [&store] {
        Settings::reset_to_defaults();
        Settings::DB_PATH = store;
    };
    resetKeepingStore();
    if (m_path.isEmpty())
        return true;
    const Status loaded = SettingsFile::init_load_settings(m_path);
    if (loaded.ok())
        return true;
    Q_EMIT signalWarning(loadFailedMessage() + QLatin1Char('\n') + loaded.error());
    resetKeepingStore();
    return false;
}

void LoadSettings::apply_settings(const SettingsDict &dict)
{
    const QString store = Settings::DB_PATH;
    Settings::reset_to_defaults();
    Settings::DB_PATH = store;
    SettingsFile::apply_settings_dict(dict);
}

} // namespace tallymere
