/*
 * Works out the manifest key for the running host and maps keys or systems to the build numbers
 * kept in Version. currentHost gathers the system, the CPU architecture name and the executable's
 * folder. platform_key turns that Host into one of five keys, and local_build maps a key back to
 * its build number, so the two must use the same key strings.
 */
#include "updates/PlatformKey.h"

#include "config/Version.h"

#include <QCoreApplication>
#include <QDir>
#include <QSysInfo>

namespace tallymere
{

namespace
{
// An architecture name containing "arm" or "aarch" in any case, such as "arm64", counts as Apple
// Silicon; every other name counts as Intel.
bool isAppleSilicon(const QString &architecture)
{
    const QString arch = architecture.toLower();
    return arch.contains(QStringLiteral("arm")) || arch.contains(QStringLiteral("aarch"));
}
} // namespace

PlatformKey::Host PlatformKey::currentHost()
{
    return { currentPlatform(), QSysInfo::currentCpuArchitecture(), QCoreApplication::applicationDirPath() };
}

QString PlatformKey::platform_key(const Host &host)
{
    switch (host.platform) {
    case Platform::Windows: {
        // An unins*.exe file beside the executable marks an installed copy; an empty folder string
        // skips the lookup and gives the portable key.
        const QStringList uninstallers = host.executableDir.isEmpty()
            ? QStringList()
            : QDir(host.executableDir).entryList({ QStringLiteral("unins*.exe") }, QDir::Files);
        return uninstallers.isEmpty() ? QStringLiteral("windows_portable") : QStringLiteral("windows_installer");
    }
    case Platform::MacOS:
        return isAppleSilicon(host.architecture) ? QStringLiteral("macos_silicon") : QStringLiteral("macos_intel");
    case Platform::Linux:
        return QStringLiteral("linux");
    case Platform::Other:
        break;
    }
    // Other systems get the Windows portable key.
    return QStringLiteral("windows_portable");
}

int PlatformKey::local_build(const QString &key)
{
    if (key == QLatin1String("windows_installer") || key == QLatin1String("windows_portable"))
        return Version::APP_BUILD_WIN;
    if (key == QLatin1String("macos_intel"))
        return Version::APP_BUILD_MAC_INTEL;
    if (key == QLatin1String("macos_silicon"))
        return Version::APP_BUILD_MAC_SILICON;
    if (key == QLatin1String("linux"))
        return Version::APP_BUILD_LINUX;
    return 1;
}

int PlatformKey::get_platform_build_number(Platform platform, const QString &architecture)
{
    switch (platform) {
    case Platform::Windows:
        return Version::APP_BUILD_WIN;
    case Platform::MacOS:
        return isAppleSilicon(architecture) ? Version::APP_BUILD_MAC_SILICON : Version::APP_BUILD_MAC_INTEL;
    case Platform::Linux:
        return Version::APP_BUILD_LINUX;
    case Platform::Other:
        break;
    }
    return 1;
}

} // namespace tallymere
