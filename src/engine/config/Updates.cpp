/*
 * Builds the config field list for the update-check preferences by expanding each
 * TALLYMERE_UPDATES_VALUES entry under the "Updates." prefix.
 */
#include "config/Updates.h"

namespace tallymere
{

QList<ConfigField> Updates::fields()
{
    const QString prefix = QStringLiteral("Updates.");
    QList<ConfigField> fields;
    TALLYMERE_UPDATES_VALUES(TALLYMERE_CONFIG_FIELD)
    return fields;
}

} // namespace tallymere
