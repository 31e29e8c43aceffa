/*
 * Checks whether widgets lie wholly inside what the user can see. coverageRowsCutOff looks at the
 * coverage panel's scroll area and at its rows, taken from liveRows once pending deletions have
 * run. cutOffIn walks every descendant of a root and compares its rectangle, mapped to window
 * coordinates, with the window's own. Both return an empty string when nothing is cut off,
 * otherwise a short description of the first problem found.
 */
#include "WidgetFit.h"

#include "widgets/coverage/CoverageViewer.h"
#include "widgets/coverage/CoverageViewers.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

using namespace tallymere;

namespace
{
// Whether the widget scrolls inside a scroll area below the window.
bool scrolled(const QWidget *widget, const QWidget *window)
{
    // Walks up from the parent and stops at the window. A scroll area between them means the
    // widget's position is the area's to clip, so cutOffIn skips that widget.
    for (const QWidget *p = widget->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea *>(p))
            return true;
    return false;
}
} // namespace

namespace WidgetFit
{

QList<CoverageViewer *> liveRows(const CoverageViewers *panel)
{
    // A null receiver flushes deferred deletions for every object, so rows already replaced are
    // destroyed and findChildren no longer returns them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return panel->findChildren<CoverageViewer *>();
}

QString coverageRowsCutOff(const CoverageViewers *panel)
{
    const auto *scroll = panel->findChild<QScrollArea *>();
    if (!scroll)
        return QStringLiteral("no scroll area");
    if (scroll->horizontalScrollBar()->isVisible())
        return QStringLiteral("a horizontal scroll bar");
    if (scroll->verticalScrollBar()->isVisible())
        return QStringLiteral("a vertical scroll bar");
    const QWidget *viewport = scroll->viewport();
    for (const CoverageViewer *row : liveRows(panel)) {
        if (!row->isVisible())
            return row->objectName() + QStringLiteral(" hidden");
        const auto *info = row->findChild<QToolButton *>(QStringLiteral("info_button"));
        if (!info)
            return row->objectName() + QStringLiteral(" without an info button");
        // The button's top-left is mapped into viewport coordinates and given its size. For
        // example, a 24×24 button at (310, 4) in a 320-wide viewport reaches x 334, so it counts
        // as cut off.
        const QRect shown(info->mapTo(viewport, QPoint(0, 0)), info->size());
        if (!viewport->rect().contains(shown))
            return row->objectName() + QStringLiteral(" with its info button outside the panel");
    }
    return QString();
}

QString cutOffIn(const QWidget *root, const QWidget *window)
{
    for (const QWidget *widget : root->findChildren<QWidget *>()) {
        if (!widget->isVisible() || widget->isWindow() || scrolled(widget, window))
            continue;
        const QRect shown(widget->mapTo(window, QPoint(0, 0)), widget->size());
        if (!window->rect().contains(shown))
            return widget->objectName() + QStringLiteral(" (") + QLatin1String(widget->metaObject()->className())
                + QStringLiteral(")");
    }
    return QString();
}

} // namespace WidgetFit
