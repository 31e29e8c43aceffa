/*
 * Gives the default list set and its level lists, resets every Settings value to its default
 * expression, and lists the values as fields.
 */
#include "config/Settings.h"

#include "config/GetBaseNames.h"

namespace tallymere
{

QString Settings::defaultListSet()
{
    return QStringLiteral("lists/ref_lists/gsl_and_awl_1.0.0");
}

QStringList Settings::defaultLevelLists()
{
    const GetBaseNames names;
    const QString set = defaultListSet();
    return {
        names.get_resource_path(set + QStringLiteral("/1_gsl_1st_1000.txt")),
        names.get_resource_path(set + QStringLiteral("/2_gsl_2nd_1000.txt")),
        names.get_resource_path(set + QStringLiteral("/3_awl_570.txt")),
    };
}

#define TALLYMERE_SETTINGS_RESET(Type, Name, Default) Name = Default;

// Each default expression is evaluated anew, in declaration order, so the path defaults follow the
// environment at the time of the call.
void Settings::reset_to_defaults() { TALLYMERE_SETTINGS_VALUES(TALLYMERE_SETTINGS_RESET) }

QList<ConfigField> Settings::fields()
{
    const QString prefix = QStringLiteral("Settings.");
    QList<ConfigField> fields;
    TALLYMERE_SETTINGS_VALUES(TALLYMERE_CONFIG_FIELD)
    return fields;
}

} // namespace tallymere
