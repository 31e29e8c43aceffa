#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace tallymere
{
class CoverageViewer;
class CoverageViewers;
} // namespace tallymere

// Looks at a window as the user sees it: what is cut off, if anything.
namespace WidgetFit
{
// The coverage panel's rows on show. Rows replaced by a change of the lists
// linger, hidden, until their deferred deletion has run.
QList<tallymere::CoverageViewer *> liveRows(const tallymere::CoverageViewers *panel);
// What keeps the panel's rows from being seen whole (a scroll bar, a row whose
// info button lies outside the panel's visible area), or nothing when they are.
QString coverageRowsCutOff(const tallymere::CoverageViewers *panel);
// The first widget on show under the root that does not lie wholly inside the
// window (its object name and class), or nothing when all do. What scrolls
// inside a scroll area is the scroll area's to show.
QString cutOffIn(const QWidget *root, const QWidget *window);
} // namespace WidgetFit
