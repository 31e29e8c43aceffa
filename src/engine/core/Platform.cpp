/*
 * Maps the target system, chosen at compile time, to a Platform value and gives each value a
 * display name.
 */
#include "core/Platform.h"

namespace tallymere
{

Platform currentPlatform()
{
#if defined(Q_OS_WIN)
    return Platform::Windows;
#elif defined(Q_OS_MACOS)
    return Platform::MacOS;
#elif defined(Q_OS_LINUX)
    return Platform::Linux;
#else
    return Platform::Other;
#endif
}

QString platformName(Platform platform)
{
    switch (platform) {
    case Platform::Windows:
        return QStringLiteral("Windows");
    case Platform::MacOS:
        return QStringLiteral("macOS");
    case Platform::Linux:
        return QStringLiteral("Linux");
    case Platform::Other:
        break;
    }
    // Reached for Other and for any value outside the enumerators.
    return QStringLiteral("Other");
}

} // namespace tallymere
