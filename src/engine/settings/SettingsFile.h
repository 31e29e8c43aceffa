#pragma once

#include "core/Result.h"
#include "settings/SettingsValue.h"

#include <QList>
#include <QPair>

namespace tallymere
{

// The settings file of the configuration model: every data value of About,
// Version, Updates and Settings under its key, written and read back through
// SettingsCodec.
namespace SettingsFile
{

// Every data value of the model with its key, in the order of the model.
QList<QPair<QString, SettingsValue>> get_settings_entries();
// The same as a map.
SettingsDict get_settings_dict();

// Whether the value under the key is applied from a file (Updates and
// Settings, but for DB_PATH).
bool isApplied(const QString &key);

// Sets every value of Updates and Settings whose key is in the map. DB_PATH
// keeps the store the program opened, and About and Version are never taken
// from a file. Other keys are ignored.
void apply_settings_dict(const SettingsDict &dict);

// Writes the file for the current model, replacing the file at path only once
// the whole file is written.
Status init_save_settings(const QString &path);

// Reads and decodes the file without applying it.
Result<SettingsDict> read_settings_file(const QString &path);

} // namespace SettingsFile

} // namespace tallymere
