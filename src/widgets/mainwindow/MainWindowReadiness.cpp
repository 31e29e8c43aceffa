// The main window's "Readability by level" page: computed off the interface
// thread over the texts of each statistics update.
#include "widgets/mainwindow/MainWindow.h"

#include "config/Settings.h"
#include "widgets/files/ListWidgetDragDrop.h"
#include "widgets/goals/ReadinessPage.h"
#include "widgets/goals/ReadinessRun.h"
#include "widgets/stats/StatsUpdateRun.h"
#include "widgets/stats/StatsViewer.h"

namespace tallymere
{

void MainWindow::add_readiness_page()
{
    readinessPage = new ReadinessPage(statsViewer);
    readinessPage->setObjectName(QStringLiteral("readinessPage"));
    statsViewer->addPage(
        readinessPage, QStringLiteral("Readability by level"), readinessPage->view(), QStringLiteral("Readability"));
    readinessRun = new ReadinessRun(this);
    // A reset empties the tables and the page with them; an update that
    // reached the store fills the page once it has freed the store.
    connect(statsViewer, &StatsViewer::tablesRebuilt, this, [this] {
        readinessPage->setReadiness(Readiness());
        readinessPage->setStatus(QString());
    });
    connect(statsUpdateRun, &StatsUpdateRun::signalFinished, this,
        [this](const StatsUpdateReport &, const QStringList &, const QString &storeError) {
            if (storeError.isEmpty())
                refresh_readiness();
        });
    connect(
        readinessRun, &ReadinessRun::signalFinished, this, [this](const Readiness &readiness, const QString &error) {
            readinessPage->setReadiness(readiness);
            readinessPage->setStatus(error.isEmpty()
                    ? QString()
                    : QStringLiteral("The readability by level could not be computed: ") + error);
            storeWork().finish();
        });
}

void MainWindow::refresh_readiness()
{
    whenStoreFree(
        [this] {
            const QStringList targets = listWidgetTarCorpus->get_file_names();
            if (targets.isEmpty())
                return;
            readinessPage->setStatus(QStringLiteral("Computing the readability by level..."));
            storeWork().begin();
            if (!readinessRun->start(Settings::DB_PATH, targets, Settings::IGNORE_CASE))
                storeWork().finish();
        },
        QStringLiteral("readiness"));
}

} // namespace tallymere
