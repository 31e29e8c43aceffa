/*
 * Lists the identity values as configuration fields and hands them, with the version, to the
 * application object.
 */
#include "config/About.h"

#include "config/Version.h"

#include <QCoreApplication>

namespace tallymere
{

QList<ConfigField> About::fields()
{
    const QString prefix = QStringLiteral("About.");
    QList<ConfigField> fields;
    // Expands to one append per value, keyed "About.ORG_NAME" and so on.
    TALLYMERE_ABOUT_VALUES(TALLYMERE_CONFIG_FIELD)
    return fields;
}

void About::nameApplication()
{
    QCoreApplication::setOrganizationName(ORG_NAME);
    QCoreApplication::setOrganizationDomain(ORG_DOMAIN);
    QCoreApplication::setApplicationName(APP_NAME);
    QCoreApplication::setApplicationVersion(Version::APP_VERSION);
}

} // namespace tallymere
