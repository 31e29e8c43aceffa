// The window's "Coverage curve" page: after a statistics update it shows the
// curve of the target texts, the same rows the command line writes.
#include "config/Settings.h"
#include "goals/ComputeCoverageGoals.h"
#include "goals/CoverageCurve.h"
#include "widgets/files/ListWidgetDragDrop.h"
#include "widgets/goals/CoverageCurvePage.h"
#include "widgets/mainwindow/MainWindow.h"
#include "widgets/shared/CopyableTables.h"
#include "widgets/shared/Dialogs.h"
#include "widgets/stats/StatsViewer.h"

#include <QChart>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"
#include "WidgetFixture.h"

using namespace tallymere;
using WidgetFixture::child;

// Checks that after a statistics update, the "Coverage curve" tab shows the same rows as the
// library's coverage_curve_rows on a fresh goals computation for the same text.
class TestMainWindowCurve : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    // Dialogs are answered automatically and their record is cleared, so each test sees only its
    // own requests. WidgetFixture::configure points the settings at the temporary directory.
    void init()
    {
        Dialogs::setAnswerMode(true);
        Dialogs::clearRequests();
        WidgetFixture::configure(m_dir);
    }

    void curveAfterUpdate()
    {
        MainWindow window(WidgetFixture::openStore());
        auto *stats = child<StatsViewer>(&window, QStringLiteral("statsViewer"));
        auto *page = child<CoverageCurvePage>(&window, QStringLiteral("coverageCurvePage"));
        // The tab index is looked up rather than fixed, and the viewer must report the page's
        // table view for it.
        const int tab = stats->findChild<QTabWidget *>(QStringLiteral("tabWidgetStats"))->indexOf(page);
        QVERIFY(tab >= 0);
        QCOMPARE(stats->findChild<QTabWidget *>(QStringLiteral("tabWidgetStats"))->tabText(tab),
            QStringLiteral("Coverage curve"));
        QCOMPARE(stats->viewOfTab(tab), page->tableView());

        // 9 tokens: the x2 ignored, cat and sat on list 1, mat and dog on list 2.
        const QString story = TestSupport::writeFile(
            m_dir.path(), QStringLiteral("texts/story.txt"), "The cat sat on the mat. A dog zebra.\n");
        child<ListWidgetDragDrop>(&window, QStringLiteral("listWidgetTarCorpus"))->add_files({ story });
        child<QPushButton>(&window, QStringLiteral("pushButtonUpdateStats"))->click();
        // The wait runs until the page has goals with tokens and the store is idle, so the direct
        // computation below does not overlap the window's own work.
        QTRY_VERIFY_WITH_TIMEOUT(page->goals().set.tokens > 0 && !window.storeWork().isBusy(), 60000);

        CoverageGoalsRequest request;
        request.targetPaths = { story };
        // This uses the window's connection with only the story as target, so it reads the same
        // data the page used.
        const auto goals = compute_coverage_goals(window.connection(), request);
        QVERIFY2(goals.ok(), qPrintable(goals.error()));
        const TextRows rows = coverage_curve_rows(goals.value());
        // Row 1 is the first row after the header. The cumulative coverage of the 9 tokens is 2/9
        // = 22.22 with only "the" ignored, 4/9 = 44.44 through list 1, and 6/9 = 66.67 through
        // list 2.
        QCOMPARE(rows.at(1),
            QStringList({ story, QStringLiteral("22.22"), QStringLiteral("44.44"), QStringLiteral("66.67") }));
        QList<QStringList> shown = page->tableView()->getContents();
        // The view's first column is a row id that the library rows do not have.
        for (QStringList &row : shown)
            row.removeFirst();
        QCOMPARE(shown, rows);
        QVERIFY(!page->chart()->series().isEmpty());
    }
};

QTEST_MAIN(TestMainWindowCurve)
#include "test_mainwindowcurve.moc"
