/*
 * Opens the main window as installed and loads two texts into the target list. It profiles the
 * first text and saves two pictures of the window, one for each highlighting mode, under
 * help-screenshots in the build folder. Before each picture it waits until the profiler's store is
 * no longer busy.
 */
#include "widgets/files/ListWidgetDragDrop.h"
#include "widgets/mainwindow/MainWindow.h"
#include "widgets/profiler/FileProfiler.h"
#include "widgets/shared/Dialogs.h"

#include <QDir>
#include <QGuiApplication>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>

#include "MainWindowFixture.h"
#include "TestSupport.h"
#include "WidgetFixture.h"

using namespace tallymere;
using WidgetFixture::child;

// The pictures of the help guide: the real window on a virtual display with a
// real text, in both highlighting modes, saved in the build folder. They are
// copied by hand into to_include/help/images when the window changes.
class TestHelpScreenshots : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bothHighlightModes()
    {
        // Fails at once unless the test runs on an X display.
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        const std::unique_ptr<MainWindow> opened = MainWindowFixture::openAsInstalled();
        MainWindow &window = *opened;
        window.resize(1280, 760);
        QVERIFY(MainWindowFixture::show(&window));

        auto *list = child<ListWidgetDragDrop>(&window, QStringLiteral("listWidgetTarCorpus"));
        list->add_files({ TestSupport::dataPath(QStringLiteral("texts/gilman_yellow_wallpaper_pg1952.txt")),
            TestSupport::dataPath(QStringLiteral("texts/profile_sample.txt")) });
        list->setCurrentRow(0);
        // A double click on the first text profiles it into the text pane.
        Q_EMIT list->itemDoubleClicked(list->item(0));
        auto *profiler = child<FileProfiler>(&window, QStringLiteral("fileProfiler"));
        QTRY_VERIFY_WITH_TIMEOUT(!profiler->storeBusy(), 60000);
        QVERIFY(child<QTextEdit>(&window, QStringLiteral("textEdit"))->toPlainText().contains(QStringLiteral("John")));
        // A short wait so the window finishes painting before it is grabbed.
        QTest::qWait(200);
        const QString folder = QStringLiteral(TALLYMERE_BUILD_DIR) + QStringLiteral("/help-screenshots/");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(window.grab().save(folder + QStringLiteral("main_window.png")));

        // The second mode; the profiler runs again, so the store is waited on again.
        child<QRadioButton>(&window, QStringLiteral("radioButtonInLists"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(!profiler->storeBusy(), 60000);
        QTest::qWait(200);
        QVERIFY(window.grab().save(folder + QStringLiteral("list_words.png")));
        // No dialog was asked for during the run.
        QVERIFY(Dialogs::requests().isEmpty());
        qInfo("screenshots: %s", qPrintable(folder));
    }
};

QTEST_MAIN(TestHelpScreenshots)
#include "test_help_screenshots.moc"
