/*
 * Computes window sizes and positions against the available area of the screen a widget opens on.
 * resizeWithin combines the parts: it finds that area, caps the dialog's minimum size, then
 * resizes.
 */
#include "widgets/shared/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tallymere
{

namespace ScreenFit
{

QSize boundedSize(const QSize &wanted, const QSize &minimum, const QSize &available)
{
    const QSize needed = wanted.expandedTo(minimum);
    // An invalid or empty available size leaves the size uncut; otherwise 800x600 wanted in
    // 600x500 available gives 600x500.
    return available.isValid() && !available.isEmpty() ? needed.boundedTo(available) : needed;
}

QRect centred(const QSize &size, const QRect &available)
{
    // Integer halving; a size larger than the area gives negative offsets, so the rectangle spills
    // past the left and top.
    return QRect(available.left() + (available.width() - size.width()) / 2,
        available.top() + (available.height() - size.height()) / 2, size.width(), size.height());
}

QRect availableArea(const QWidget *widget)
{
    const QWidget *parent = widget ? widget->parentWidget() : nullptr;
    QScreen *screen = parent ? parent->screen() : (widget ? widget->screen() : nullptr);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void resizeWithin(QWidget *dialog, const QSize &wanted)
{
    const QSize available = availableArea(dialog).size();
    // A fixed minimum larger than the screen would push the dialog off it.
    if (!available.isEmpty())
        dialog->setMinimumSize(dialog->minimumSize().boundedTo(available));
    dialog->resize(boundedSize(wanted, QSize(0, 0), available));
}

} // namespace ScreenFit

} // namespace tallymere
