#include "config/About.h"

namespace tallymere
{

QList<ConfigField> About::fields()
{
    const QString prefix = QStringLiteral("About.");
    QList<ConfigField> fields;
    TALLYMERE_ABOUT_VALUES(TALLYMERE_CONFIG_FIELD)
    return fields;
}

} // namespace tallymere
