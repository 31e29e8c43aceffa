#pragma once

#include "core/Platform.h"

#include <QFont>
#include <QStringList>

class QApplication;

namespace tallymere
{

namespace ApplicationFont
{
constexpr double DEFAULT_APP_POINT_SIZE = 10.0;

// The application font from the system's general font and the font the system
// resolves it to: the platform's preferred family when installed, else the
// start font's family (the resolved one when it names none); the start point
// size, else the resolved one, else 10 points.
QFont choose(const QFont &start, const QString &resolvedFamily, double resolvedPointSize, Platform platform,
    const QStringList &installedFamilies);

// Chooses the application font for the running system and makes it the application's.
void _build_application_font(QApplication &app, Platform platform);
} // namespace ApplicationFont

} // namespace tallymere
