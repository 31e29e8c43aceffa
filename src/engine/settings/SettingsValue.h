#pragma once

#include "config/ConfigField.h"

#include <QMap>
#include <QString>

#include <variant>

namespace tallymere
{

// One value read from or written to a settings file, of one of the kinds the
// configuration model holds, in the order of ConfigKind.
using SettingsValue = std::variant<QString, int, bool, QStringList, WordSet, TextMap, LevelColorPairs>;

// The "global" map of a settings file: setting key ("Settings.TOKEN_DEFINITION") to value.
using SettingsDict = QMap<QString, SettingsValue>;

} // namespace tallymere
