#pragma once

#include "config/ConfigField.h"

#define TALLYMERE_ABOUT_VALUES(X)                                                                                      \
    X(QString, ORG_NAME, QStringLiteral("Brackenfold"))                                                                \
    X(QString, ORG_DOMAIN, QStringLiteral("brackenfold.org"))                                                          \
    X(QString, APP_NAME, QStringLiteral("Tallymere"))                                                                  \
    X(QString, DESCRIPTION, QStringLiteral("This application generates a lexical profile of target texts."))

namespace tallymere
{

// The application's identity; never changed by the program.
class About
{
public:
    TALLYMERE_ABOUT_VALUES(TALLYMERE_CONFIG_DECLARE)

    static QList<ConfigField> fields();
    // Gives the application object this identity and the program's version,
    // which the standard paths and the settings store are named by.
    static void nameApplication();
};

} // namespace tallymere
