#pragma once

#include <QString>

namespace tallymere
{

// The operating systems the application knows. Logic that differs by system
// takes one of these as a parameter, so that every branch can be tested on any host.
enum class Platform { Windows, MacOS, Linux, Other };

Platform currentPlatform();
QString platformName(Platform platform);

} // namespace tallymere
