/*
 * Drives the assembled main window on an X display through one run: a long text is profiled and
 * re-highlighted, then several texts go through the statistics update. Between the steps the test
 * waits for the store or the update to finish and checks that no dialog was requested, then grabs
 * the window into PNG files in the build folder. Each later step reuses the window and target list
 * left by the one before, so the order of the steps matters.
 */
#include "widgets/coverage/CoverageViewer.h"
#include "widgets/coverage/CoverageViewers.h"
#include "widgets/files/ListWidgetDragDrop.h"
#include "widgets/mainwindow/MainWindow.h"
#include "widgets/profiler/FileProfiler.h"
#include "widgets/profiler/TextEditor.h"
#include "widgets/shared/CopyableTables.h"
#include "widgets/shared/Dialogs.h"
#include "widgets/stats/StatsViewer.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include "MainWindowFixture.h"
#include "TestSupport.h"
#include "WidgetFixture.h"

using namespace tallymere;

using WidgetFixture::child;

// The real window on a real (virtual) display: a teacher's first journey,
// saved as a picture in the build folder.
class TestWindowScreenshot : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void profileARealText()
    {
        // The test fails at once on any platform but xcb, so the grabs show a real (virtual)
        // display rather than an offscreen one.
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        const std::unique_ptr<MainWindow> opened = MainWindowFixture::openAsInstalled();
        MainWindow &window = *opened;
        QVERIFY(MainWindowFixture::show(&window));

        const QString text = TestSupport::dataPath(QStringLiteral("texts/gilman_yellow_wallpaper_pg1952.txt"));
        child<ListWidgetDragDrop>(&window, QStringLiteral("listWidgetTarCorpus"))->add_files({ text });
        child<ListWidgetDragDrop>(&window, QStringLiteral("listWidgetTarCorpus"))->setCurrentRow(0);
        // The first row is made current, then its double-click signal is emitted directly with no
        // mouse event; the wait that follows covers the profiling.
        Q_EMIT child<ListWidgetDragDrop>(&window, QStringLiteral("listWidgetTarCorpus"))
            ->itemDoubleClicked(child<ListWidgetDragDrop>(&window, QStringLiteral("listWidgetTarCorpus"))->item(0));
        QTRY_VERIFY_WITH_TIMEOUT(!child<FileProfiler>(&window, QStringLiteral("fileProfiler"))->storeBusy(), 60000);
        child<QRadioButton>(&window, QStringLiteral("radioButtonInLists"))->click();
        // Switching the highlight to "in lists" profiles the text again, so the store is waited on
        // a second time.
        QTRY_VERIFY_WITH_TIMEOUT(!child<FileProfiler>(&window, QStringLiteral("fileProfiler"))->storeBusy(), 60000);
        // An empty request list means no message box was raised by loading or re-highlighting.
        QVERIFY(Dialogs::requests().isEmpty());
        QVERIFY(child<QTextEdit>(&window, QStringLiteral("textEdit"))
                    ->toPlainText()
                    .contains(QStringLiteral("John is a physician")));
        // Over half of the text's tokens must be covered by the lists for the profile to count as
        // loaded.
        QVERIFY(child<CoverageViewer>(&window, QStringLiteral("total_viewer"))->getValue() > 50);
        QCOMPARE(child<QLabel>(&window, QStringLiteral("labelStatus"))->text(), QStringLiteral("Loaded file profile"));

        // The short pause lets queued paint events land before the grab.
        QTest::qWait(200);
        const QString picture = QStringLiteral(TALLYMERE_BUILD_DIR) + QStringLiteral("/main_window.png");
        QVERIFY(window.grab().save(picture));
        qInfo("screenshot: %s", qPrintable(picture));

        // Three texts through "Update Statistics", the coverage table on show.
        QTemporaryDir extra;
        // The letter is written into a temporary folder that is deleted when this test slot
        // returns, after the statistics have been read.
        const QStringList texts { text, TestSupport::dataPath(QStringLiteral("texts/profile_sample.txt")),
            TestSupport::writeFile(extra.path(), QStringLiteral("letter.txt"),
                "Dear John, the house is large and the garden is lovely. We walk in the garden every day, "
                "and I write when he is away. The paper in my room has a pattern I do not like.\n") };
        QCOMPARE(texts.size(), 3);
        auto *targets = child<ListWidgetDragDrop>(&window, QStringLiteral("listWidgetTarCorpus"));
        targets->add_files(texts);
        // Outer tab 1 holds the statistics viewer, and inner tab 2 is the coverage table shown in
        // the picture.
        child<QTabWidget>(&window, QStringLiteral("tabWidget"))->setCurrentIndex(1);
        auto *viewer = child<StatsViewer>(&window, QStringLiteral("statsViewer"));
        viewer->findChild<QTabWidget *>(QStringLiteral("tabWidgetStats"))->setCurrentIndex(2);
        QTest::mouseClick(viewer->updateButton(), Qt::LeftButton);
        // The update of three texts, one of them long, is given up to five minutes.
        QTRY_VERIFY_WITH_TIMEOUT(!window.isStatsUpdateRunning(), 300000);
        QTRY_COMPARE(child<QLabel>(&window, QStringLiteral("labelStatus"))->text(), QStringLiteral("Updated stats"));
        QVERIFY(Dialogs::requests().isEmpty());
        // The update must leave the chosen inner tab in front.
        QCOMPARE(viewer->findChild<QTabWidget *>(QStringLiteral("tabWidgetStats"))->currentIndex(), 2);
        QVERIFY(viewer->viewOfTab(2)->model()->rowCount() > 3);
        QTest::qWait(200);
        const QString stats = QStringLiteral(TALLYMERE_BUILD_DIR) + QStringLiteral("/statistics_page.png");
        QVERIFY(window.grab().save(stats));
        qInfo("screenshot: %s", qPrintable(stats));

        // The pages after the tables, each once it has its rows.
        const QList<std::pair<QString, QString>> pages { { QStringLiteral("Coverage goals"), QStringLiteral("goals") },
            { QStringLiteral("Coverage curve"), QStringLiteral("curve") },
            { QStringLiteral("Off-list words"), QStringLiteral("off_list") } };
        // Each page is found by its label, not a fixed index; if two labels match, the last one is
        // kept.
        for (const auto &[title, name] : pages) {
            int index = -1;
            for (int i = 0; i < viewer->findChild<QTabWidget *>(QStringLiteral("tabWidgetStats"))->count(); ++i) {
                if (viewer->tabLabel(i) == title)
                    index = i;
            }
            QVERIFY2(index >= 0, qPrintable(title));
            viewer->findChild<QTabWidget *>(QStringLiteral("tabWidgetStats"))->setCurrentIndex(index);
            WidgetViewCopyContents *view = viewer->viewOfTab(index);
            QVERIFY(view);
            // A tab's model can still be null before its rows arrive, so it is tested before its
            // row count.
            QTRY_VERIFY_WITH_TIMEOUT(view->model() && view->model()->rowCount() > 0, 60000);
            QTest::qWait(200);
            // The short name becomes the file name, for example "curve" gives curve_page.png.
            const QString shot = QStringLiteral(TALLYMERE_BUILD_DIR) + QStringLiteral("/%1_page.png").arg(name);
            QVERIFY(window.grab().save(shot));
            qInfo("screenshot: %s", qPrintable(shot));
        }
        QVERIFY(Dialogs::requests().isEmpty());
    }
};

// Builds the program's main function, which creates the application and runs the private slots in
// order.
QTEST_MAIN(TestWindowScreenshot)
#include "test_window_screenshot.moc"
