/*
 * Declares the update-check preferences from one X-macro list whose entries each give a type, a
 * name and a default, so that the class members and the field list in Updates.cpp come from the
 * same entries.
 */
#pragma once

#include "config/ConfigField.h"

#define TALLYMERE_UPDATES_VALUES(X)                                                                                    \
    X(bool, checkOnStartup, true)                                                                                      \
    X(QString, lastCheckDate, QString())                                                                               \
    X(QString, skippedVersion, QString())

namespace tallymere
{

// Preferences of the update check.
class Updates
{
public:
    TALLYMERE_UPDATES_VALUES(TALLYMERE_CONFIG_DECLARE)

    static QList<ConfigField> fields();
};

} // namespace tallymere
