// The "Coverage curve" page of the Statistics page, after the coverage goals
// page, drawn from the goals that page computes after each statistics update.
#include "widgets/mainwindow/MainWindow.h"

#include "widgets/goals/CoverageCurvePage.h"
#include "widgets/goals/GoalsPage.h"
#include "widgets/goals/GoalsRun.h"
#include "widgets/stats/StatsViewer.h"

namespace tallymere
{

void MainWindow::connect_coverage_curve()
{
    coverageCurvePage = new CoverageCurvePage(statsViewer);
    coverageCurvePage->setObjectName(QStringLiteral("coverageCurvePage"));
    statsViewer->addPage(
        coverageCurvePage, QStringLiteral("Coverage curve"), coverageCurvePage->tableView(), QStringLiteral("Curve"));
    // Rebuilt tables are empty until an update has run; the goals computed
    // after an update (and again when the goals page's choices change) redraw it.
    connect(statsViewer, &StatsViewer::tablesRebuilt, coverageCurvePage, [page = coverageCurvePage] {
        page->showMessage(QStringLiteral("Update the statistics to see the coverage curve."));
    });
    connect(goalsPage, &GoalsPage::goalsComputed, coverageCurvePage, &CoverageCurvePage::setGoals);
    connect(
        goalsPage->run(), &GoalsRun::goalsFailed, coverageCurvePage, [page = coverageCurvePage](const QString &error) {
            page->showMessage(QStringLiteral("The coverage curve could not be computed:\n") + error);
        });
}

} // namespace tallymere
