// The main window's "Coverage goals" page: added to the Statistics page and
// computed over the texts of each statistics update.
#include "widgets/mainwindow/MainWindow.h"

#include "config/Settings.h"
#include "widgets/files/ListWidgetDragDrop.h"
#include "widgets/goals/GoalsPage.h"
#include "widgets/profiler/FileProfiler.h"
#include "widgets/stats/StatsUpdateRun.h"
#include "widgets/stats/StatsViewer.h"

namespace tallymere
{

void MainWindow::add_goals_page()
{
    goalsPage = new GoalsPage(storeWork(), statsViewer);
    statsViewer->addPage(goalsPage, QStringLiteral("Coverage goals"), goalsPage->view(), QStringLiteral("Goals"));
    // Every rebuild of the tables (a reset, or the end of an update) drops the
    // goals; an update that reached the store then computes them again. The
    // update's own handler, connected first, rebuilds the tables before this runs.
    connect(statsViewer, &StatsViewer::tablesRebuilt, goalsPage, &GoalsPage::statisticsCleared);
    connect(statsUpdateRun, &StatsUpdateRun::signalFinished, goalsPage,
        [this](const StatsUpdateReport &, const QStringList &, const QString &storeError) {
            if (storeError.isEmpty())
                goalsPage->statisticsUpdated(Settings::DB_PATH, listWidgetTarCorpus->get_file_names());
        });
    connect(fileProfiler, &FileProfiler::signalUpdateCoverage, goalsPage, &GoalsPage::followText);
}

} // namespace tallymere
