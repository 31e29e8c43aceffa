/*
 * Declares the release constants: version strings, per-platform build numbers, the release date
 * parts, the update manifest addresses and the per-platform artifact maps. They are all listed
 * once in TALLYMERE_VERSION_VALUES. That list is expanded inside the class and again in
 * Version.cpp for fields(), so each constant is defined in one place. The four TextMap entries
 * take their defaults from the static getters, which read the artifact table in Version.cpp.
 */
#pragma once

#include "config/ConfigField.h"
#include "config/ProjectVersion.h"

// Shared prefix of both manifest addresses; the adjacent string literals below are joined with it
// at compile time.
#define TALLYMERE_MANIFEST_BASE "https://www.brackenfold.org/software/tallymere/releases/"

// Each entry is X(type, name, default). The two check addresses differ only in their file name,
// one of them for the beta manifest.
#define TALLYMERE_VERSION_VALUES(X)                                                                                    \
    X(QString, APP_VERSION, QStringLiteral(TALLYMERE_VERSION))                                                         \
    X(QString, APP_VERSION_LONG, QStringLiteral(TALLYMERE_VERSION_LONG))                                               \
    X(int, APP_BUILD_WIN, 2)                                                                                           \
    X(int, APP_BUILD_MAC_INTEL, 1)                                                                                     \
    X(int, APP_BUILD_MAC_SILICON, 1)                                                                                   \
    X(int, APP_BUILD_LINUX, 1)                                                                                         \
    X(QString, RELEASE_DATE, QStringLiteral("April 20"))                                                               \
    X(QString, RELEASE_YEAR, QStringLiteral("2026"))                                                                   \
    X(QString, VERSION_CHECK_URL, QStringLiteral(TALLYMERE_MANIFEST_BASE "latest_version.json"))                       \
    X(QString, VERSION_CHECK_URL_BETA, QStringLiteral(TALLYMERE_MANIFEST_BASE "latest_version_beta.json"))             \
    X(TextMap, PLATFORM_DISPLAY_NAMES, Version::defaultDisplayNames())                                                 \
    X(TextMap, PLATFORM_ARCH_LABELS, Version::defaultArchLabels())                                                     \
    X(TextMap, PLATFORM_EXTENSIONS, Version::defaultExtensions())                                                      \
    X(TextMap, PLATFORM_SUBDIRS, Version::defaultSubdirs())

namespace tallymere
{

// Release constants; never changed by the program.
class Version
{
public:
    static TextMap defaultDisplayNames();
    static TextMap defaultArchLabels();
    static TextMap defaultExtensions();
    static TextMap defaultSubdirs();

    TALLYMERE_VERSION_VALUES(TALLYMERE_CONFIG_DECLARE)

    static QList<ConfigField> fields();
};

} // namespace tallymere
