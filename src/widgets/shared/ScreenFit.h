#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace tallymere
{

// Window sizes that fit the screen they open on: a size wanted by a window or
// dialog is kept where the screen has room for it and cut to the screen's
// available area where it has not.
namespace ScreenFit
{

// The wanted size, raised to the minimum the content needs, then cut to the
// available size.
QSize boundedSize(const QSize &wanted, const QSize &minimum, const QSize &available);
// A rectangle of the size centred in the available area.
QRect centred(const QSize &size, const QRect &available);
// The available area (less task bars and docks) of the screen the widget
// opens on: its parent's screen, else its own, else the primary screen.
QRect availableArea(const QWidget *widget);
// Resizes a dialog to the wanted size, or to its screen's available size when
// the screen is smaller.
void resizeWithin(QWidget *dialog, const QSize &wanted);

} // namespace ScreenFit

} // namespace tallymere
