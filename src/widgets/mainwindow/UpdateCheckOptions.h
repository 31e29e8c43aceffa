#pragma once

#include "updates/PlatformKey.h"

#include <QSslConfiguration>
#include <QString>

#include <chrono>
#include <optional>

namespace tallymere
{

// How the window's update checks run. The program uses the defaults; tests
// point the check at their own server.
struct UpdateCheckOptions {
    QString cacheFolder; // empty: the writable folder "cache"
    PlatformKey::Host host = PlatformKey::currentHost();
    std::optional<QSslConfiguration> sslConfiguration; // extra authorities to trust; tests only
    std::chrono::milliseconds timeout = std::chrono::seconds(10);
};

} // namespace tallymere
