/*
 * Supplies the default per-platform text maps of Version and builds the Version config fields.
 * Each of the four default getters reads one column of the kArtifacts table through artifactMap
 * and keys it by the artifact key. All four maps therefore hold the same five keys. The field list
 * is built with the same X-macro pattern as the other config classes.
 */
#include "config/Version.h"

namespace tallymere
{

namespace
{
// Platform key, display name, architecture label, extension, sub-folder.
struct PlatformArtifact {
    const char *key;
    const char *display;
    const char *arch;
    const char *extension;
    const char *subdir;
};

// Adding a platform here adds its key to every default map at once, because each map is built from
// this one table.
constexpr PlatformArtifact kArtifacts[] = {
    { "windows_installer", "Windows Installer", "x64", ".exe", "win" },
    { "windows_portable", "Windows Portable", "x64", ".zip", "win" },
    { "macos_intel", "macOS (Intel)", "intel", ".dmg", "macos/intel" },
    { "macos_silicon", "macOS (Apple Silicon)", "apple-silicon", ".dmg", "macos/silicon" },
    { "linux", "Linux", "x64", ".flatpak", "linux" },
};

// Takes a pointer to one char pointer member of PlatformArtifact; keys are read as Latin-1 and
// values as UTF-8.
template <typename Member> TextMap artifactMap(Member member)
{
    TextMap map;
    for (const auto &artifact : kArtifacts)
        map.insert(QString::fromLatin1(artifact.key), QString::fromUtf8(artifact.*member));
    return map;
}
} // namespace

TextMap Version::defaultDisplayNames()
{
    return artifactMap(&PlatformArtifact::display);
}
TextMap Version::defaultArchLabels()
{
    return artifactMap(&PlatformArtifact::arch);
}
TextMap Version::defaultExtensions()
{
    return artifactMap(&PlatformArtifact::extension);
}
TextMap Version::defaultSubdirs()
{
    return artifactMap(&PlatformArtifact::subdir);
}

// Expands each TALLYMERE_VERSION_VALUES entry under the "Version." prefix, the same way
// Updates::fields does.
QList<ConfigField> Version::fields()
{
    const QString prefix = QStringLiteral("Version.");
    QList<ConfigField> fields;
    TALLYMERE_VERSION_VALUES(TALLYMERE_CONFIG_FIELD)
    return fields;
}

} // namespace tallymere
