// The "Coverage curve" page of the Statistics page, and what feeds it: after
// each statistics update the coverage goals (no list known, the default goals)
// are computed on a worker thread and handed to the page.
#include "mainwindow/MainWindow.h"

#include "config/Settings.h"
#include "files/ListWidgetDragDrop.h"
#include "goals/ComputeCoverageGoals.h"
#include "goals/CoverageCurvePage.h"
#include "stats/StatsUpdateRun.h"
#include "stats/StatsViewer.h"

#include <QPointer>
#include <QThread>

namespace tallymere
{

namespace
{

// Computes the coverage goals of the target texts on a worker thread with a
// store connection of its own; waits for a run still under way when destroyed.
class CurveFeed : public QObject
{
public:
    using Done = std::function<void(const Result<CoverageGoals> &)>;
    using QObject::QObject;
    ~CurveFeed() override
    {
        if (m_thread)
            m_thread->wait();
    }

    void start(const QString &storePath, const CoverageGoalsRequest &request, Done done)
    {
        // The run before has handed over its result; its thread is ending.
        if (m_thread)
            m_thread->wait();
        QThread *thread = QThread::create([this, storePath, request, done = std::move(done)] {
            auto connection = StoreConnection::open(storePath);
            const Result<CoverageGoals> goals = connection.ok() ? compute_coverage_goals(*connection.value(), request)
                                                                : Result<CoverageGoals>::failure(connection.error());
            QMetaObject::invokeMethod(this, [goals, done] { done(goals); });
        });
        m_thread = thread;
        connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        thread->start();
    }

private:
    QPointer<QThread> m_thread;
};

} // namespace

void MainWindowLayout::buildCoverageCurvePage()
{
    coverageCurvePage = new CoverageCurvePage(statsViewer);
    coverageCurvePage->setObjectName(QStringLiteral("coverageCurvePage"));
    statsViewer->addPage(coverageCurvePage, QStringLiteral("Coverage curve"), coverageCurvePage->tableView());
}

void MainWindow::connect_coverage_curve()
{
    auto *feed = new CurveFeed(this);
    // Rebuilt tables are empty until an update has run; an update's end then
    // recomputes the curve once the store is free.
    connect(statsViewer, &StatsViewer::tablesRebuilt, coverageCurvePage, [page = coverageCurvePage] {
        page->showMessage(QStringLiteral("Update the statistics to see the coverage curve."));
    });
    connect(statsUpdateRun, &StatsUpdateRun::signalFinished, this,
        [this, feed](const StatsUpdateReport &, const QStringList &, const QString &storeError) {
            if (!storeError.isEmpty())
                return;
            coverageCurvePage->showMessage(QStringLiteral("Computing the coverage curve..."));
            // The texts the update profiled.
            CoverageGoalsRequest request;
            request.targetPaths = listWidgetTarCorpus->get_file_names();
            whenStoreFree(
                [this, feed, request] {
                    storeWork().begin();
                    feed->start(Settings::DB_PATH, request, [this](const Result<CoverageGoals> &goals) {
                        if (goals.ok())
                            coverageCurvePage->setGoals(goals.value());
                        else
                            coverageCurvePage->showMessage(
                                QStringLiteral("The coverage curve could not be computed:\n") + goals.error());
                        storeWork().finish();
                    });
                },
                QStringLiteral("coverage curve"));
        });
}

} // namespace tallymere
