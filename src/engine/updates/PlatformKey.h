#pragma once

#include "core/Platform.h"

#include <QString>

namespace tallymere
{

// The key that names the running platform and form of distribution in the
// release manifest, and the build numbers that go with it.
class PlatformKey
{
public:
    // What decides the key: the system, the machine's architecture name and
    // the folder of the running executable (where a Windows installer leaves
    // its uninstaller).
    struct Host {
        Platform platform = Platform::Other;
        QString architecture;
        QString executableDir;
    };

    static Host currentHost();

    static QString platform_key(const Host &host);
    // The local build number for a key, from Version; an unknown key gives 1.
    static int local_build(const QString &key);
    // The build number the About box shows for a system.
    static int get_platform_build_number(Platform platform, const QString &architecture);
};

} // namespace tallymere
