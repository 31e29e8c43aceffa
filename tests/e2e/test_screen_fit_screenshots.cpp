/*
 * Drives one main window, opened once in initTestCase, on a virtual X screen and checks that the
 * window and its dialogs fit. Each must lie inside the available screen area, be at least its
 * minimum size hint and have no control cut off, as WidgetFit reports. The test functions run in
 * their declared order and share state: the text added first, the lists loaded and the window size
 * taken in fourListSetWhole. Pictures go to the build folder under names tagged by the screen, and
 * Dialogs records requests so tests can answer and count dialogs without showing them.
 */
#include "config/InBuiltLists.h"
#include "config/Version.h"
#include "statistics/StatsTables.h"
#include "updates/PlatformKey.h"
#include "validation/ListValidator.h"
#include "widgets/coverage/CoverageViewer.h"
#include "widgets/coverage/CoverageViewers.h"
#include "widgets/files/ListWidgetDragDrop.h"
#include "widgets/help/MarkdownViewerDialog.h"
#include "widgets/mainwindow/MainWindow.h"
#include "widgets/profiler/FileProfiler.h"
#include "widgets/settings/SettingsWindow.h"
#include "widgets/shared/CopyableTables.h"
#include "widgets/shared/Dialogs.h"
#include "widgets/shared/ElideLabel.h"
#include "widgets/stats/StatsViewer.h"
#include "widgets/updates/NoUpdateDialog.h"
#include "widgets/updates/UpdateDialog.h"
#include "widgets/validation/ValidateDialog.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include "MainWindowFixture.h"
#include "TestSupport.h"
#include "WidgetFit.h"
#include "WidgetFixture.h"

using namespace tallymere;

using WidgetFixture::child;

namespace
{
// The pictures of one run are named after its screen: "1366x768" or "2732x1536@2x".
QString screenTag()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal scale = screen->devicePixelRatio();
    // Physical pixels are the logical size times the device pixel ratio: a 1366x768 screen at
    // ratio 2 gives 2732x1536 and the tag "2732x1536@2x". At ratio 1 no suffix is added.
    const QSize size = (QSizeF(screen->size()) * scale).toSize();
    QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    if (scale != 1.0)
        tag += QStringLiteral("@%1x").arg(scale);
    return tag;
}

QString savePicture(QWidget *window, const QString &name)
{
    // The screen tag in the name keeps the pictures of different screens apart in the same folder.
    const QString path = QStringLiteral(TALLYMERE_BUILD_DIR "/%1_%2.png").arg(name, screenTag());
    // An empty path means the save failed; every caller wraps the call in QVERIFY.
    if (!window->grab().save(path))
        return QString();
    qInfo("screenshot: %s", qPrintable(path));
    return path;
}

// Shows a window of the main window's on its screen and checks it is whole:
// within the screen's available area, at no less than its content needs, and
// no control running past its edge.
void showWhole(QWidget *dialog, const QString &name)
{
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // After the dialog is exposed, a further 100 ms lets its layout settle before it is measured.
    QTest::qWait(100);
    const QRect available = dialog->screen()->availableGeometry();
    QVERIFY2(dialog->width() <= available.width() && dialog->height() <= available.height(),
        qPrintable(name + QStringLiteral(" larger than the screen")));
    // expandedTo grows the size up to the hint in any dimension that is smaller, so equality holds
    // only when both width and height meet the hint.
    QVERIFY2(dialog->size().expandedTo(dialog->minimumSizeHint()) == dialog->size(),
        qPrintable(name + QStringLiteral(" below its minimum size")));
    // WidgetFit::cutOffIn names the controls that run past the dialog; an empty string means none
    // do.
    const QString cut = WidgetFit::cutOffIn(dialog, dialog);
    QVERIFY2(cut.isEmpty(), qPrintable(name + QStringLiteral(": cut off: ") + cut));
    QVERIFY(!savePicture(dialog, name).isEmpty());
    // Closed, so the next row starts without it.
    dialog->close();
}
} // namespace

// The window and its dialogs on a real (virtual) display of a laptop's size,
// and of a large screen at 200 %: pictures saved in the build folder.
class TestScreenFitScreenshots : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // The one main window shared by every test function, destroyed in cleanupTestCase.
    std::unique_ptr<MainWindow> m_window;
    // The window's size as it opened.
    QSize m_windowSize;

private Q_SLOTS:
    void initTestCase()
    {
        // A skip in initTestCase skips every test function of the class.
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            QSKIP("needs an X display (xvfb-run)");
        m_window = MainWindowFixture::openAsInstalled();
        QVERIFY(MainWindowFixture::show(m_window.get()));
    }

    void cleanupTestCase() { m_window.reset(); }

    void mainWindowOpensWhole()
    {
        MainWindow &window = *m_window;
        // The window as opened lies within the available area, before any text is loaded.
        QVERIFY(window.screen()->availableGeometry().contains(window.geometry()));
        const QString text = TestSupport::dataPath(QStringLiteral("texts/gilman_yellow_wallpaper_pg1952.txt"));
        auto *targets = child<ListWidgetDragDrop>(&window, QStringLiteral("listWidgetTarCorpus"));
        targets->add_files({ text });
        targets->setCurrentRow(0);
        // Profiles the text; later tests select row 0 again.
        Q_EMIT targets->itemDoubleClicked(targets->item(0));
        QTRY_VERIFY_WITH_TIMEOUT(!child<FileProfiler>(&window, QStringLiteral("fileProfiler"))->storeBusy(), 60000);
        QVERIFY(Dialogs::requests().isEmpty());

        const auto *panel = child<CoverageViewers>(&window, QStringLiteral("widgetCoverageViewers"));
        // Three lists as installed; fourListSetWhole then raises the count.
        QCOMPARE(panel->get_number_of_ref_lists(), 3);
        QTest::qWait(200);
        // An empty string means no coverage row is cut.
        QCOMPARE(WidgetFit::coverageRowsCutOff(panel), QString());
        QVERIFY(!savePicture(&window, QStringLiteral("main_window")).isEmpty());
    }

    // The built-in set of four lists, loaded through its menu entry: every
    // row still whole, "ignored" and "not in lists" included, in a window of
    // the same size.
    void fourListSetWhole()
    {
        MainWindow &window = *m_window;
        // Recorded here and compared by this test and the long-word tests: loading lists or
        // selecting words must not resize the window.
        m_windowSize = window.size();
        Dialogs::clearRequests();
        // A queued answer for the input dialog that the menu action opens, so no dialog is shown.
        InputDialog::setNextItem(QStringLiteral("ngsl_1.01"));
        child<QAction>(&window, QStringLiteral("actionLoad_InBuilt_RefLists"))->trigger();
        const auto *panel = child<CoverageViewers>(&window, QStringLiteral("widgetCoverageViewers"));
        QTRY_COMPARE(panel->get_number_of_ref_lists(), 4);
        // Two requests, the last of them the confirmation checked next.
        QCOMPARE(Dialogs::requests().size(), 2);
        QCOMPARE(Dialogs::requests().last().text,
            QStringLiteral("The built-in reference lists from 'ngsl_1.01' have been loaded."));
        // The text again, profiled over the new lists.
        auto *targets = child<ListWidgetDragDrop>(&window, QStringLiteral("listWidgetTarCorpus"));
        auto *profiler = child<FileProfiler>(&window, QStringLiteral("fileProfiler"));
        // The store must be idle before the text is profiled again.
        QTRY_VERIFY_WITH_TIMEOUT(!profiler->storeBusy(), 60000);
        targets->setCurrentRow(0);
        Q_EMIT targets->itemDoubleClicked(targets->item(0));
        QTRY_VERIFY_WITH_TIMEOUT(!profiler->storeBusy(), 60000);
        // Profiling again asks for no further dialog.
        QCOMPARE(Dialogs::requests().size(), 2);
        // The outlist viewer shows a value above zero for this text.
        QVERIFY(panel->findChild<CoverageViewer *>(QStringLiteral("outlist_viewer"))->getValue() > 0);
        QTest::qWait(200);
        QVERIFY(!savePicture(&window, QStringLiteral("main_window_four_lists")).isEmpty());
        QCOMPARE(WidgetFit::coverageRowsCutOff(panel), QString());
        QCOMPARE(window.size(), m_windowSize);
        QVERIFY(window.screen()->availableGeometry().contains(window.geometry()));
    }

    void longWordsShownWhole_data()
    {
        QTest::addColumn<QString>("word");
        // Words of 9, 12 and 15 letters, each found as a whole word in the loaded text.
        QTest::newRow("9 letters") << QStringLiteral("physician");
        QTest::newRow("12 letters") << QStringLiteral("impertinence");
        QTest::newRow("15 letters") << QStringLiteral("conscientiously");
    }

    // A selected word shows whole in the word pane, and no selection widens
    // the window or cuts the coverage rows.
    void longWordsShownWhole()
    {
        QFETCH(QString, word);
        MainWindow &window = *m_window;
        auto *edit = child<QTextEdit>(&window, QStringLiteral("textEdit"));
        // Searches the document from its start for the word standing alone; a null cursor means
        // the text lacks it.
        const QTextCursor found = edit->document()->find(word, 0, QTextDocument::FindWholeWords);
        QVERIFY(!found.isNull());
        edit->setTextCursor(found);
        auto *label = child<ElideLabel>(&window, QStringLiteral("labelTextSelection"));
        // The label can change after the selection does, so the test waits for it.
        QTRY_COMPARE(label->fullText(), word);
        QTest::qWait(200);
        QVERIFY(!savePicture(&window, QStringLiteral("word_pane_") + word).isEmpty());
        // Forces a paint before shownText is read, so the elided text matches the label's current
        // width.
        label->repaint();
        QCOMPARE(label->shownText(), word);
        // The count beside the word is filled as well.
        QVERIFY(!child<QLabel>(&window, QStringLiteral("labelTextSelectionCount"))->text().isEmpty());
        QCOMPARE(window.size(), m_windowSize);
        QCOMPARE(
            WidgetFit::coverageRowsCutOff(child<CoverageViewers>(&window, QStringLiteral("widgetCoverageViewers"))),
            QString());
    }

    void statisticsPageWhole()
    {
        MainWindow &window = *m_window;
        // Index 1 is the statistics tab; it is set back to 0 at the end so later tests find the
        // text page.
        child<QTabWidget>(&window, QStringLiteral("tabWidget"))->setCurrentIndex(1);
        QTest::qWait(200);
        auto *page = child<StatsViewer>(&window, QStringLiteral("statsViewer"));
        const QString cut = WidgetFit::cutOffIn(page, page);
        QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("cut off: ") + cut));
        QVERIFY(!savePicture(&window, QStringLiteral("statistics_page")).isEmpty());
        child<QTabWidget>(&window, QStringLiteral("tabWidget"))->setCurrentIndex(0);
    }

    // The built-in CEFR set through its menu entry: six rows in A1 to C2's
    // colours in the "List Words" mode, every row whole.
    void cefrSetWhole()
    {
        MainWindow &window = *m_window;
        const QSize size = window.size();
        Dialogs::clearRequests();
        InputDialog::setNextItem(QStringLiteral("cefrj_1.5_and_octanove_1.0"));
        child<QAction>(&window, QStringLiteral("actionLoad_InBuilt_RefLists"))->trigger();
        auto *panel = child<CoverageViewers>(&window, QStringLiteral("widgetCoverageViewers"));
        // Six lists, one per level from A1 to C2.
        QTRY_COMPARE(panel->get_number_of_ref_lists(), 6);
        auto *profiler = child<FileProfiler>(&window, QStringLiteral("fileProfiler"));
        QTRY_VERIFY_WITH_TIMEOUT(!profiler->storeBusy(), 60000);
        // The List Words mode; profiling runs again and is waited on.
        child<QRadioButton>(&window, QStringLiteral("radioButtonInLists"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(!profiler->storeBusy(), 60000);
        // The text again, coloured by the set's levels.
        auto *targets = child<ListWidgetDragDrop>(&window, QStringLiteral("listWidgetTarCorpus"));
        targets->setCurrentRow(0);
        Q_EMIT targets->itemDoubleClicked(targets->item(0));
        QTRY_VERIFY_WITH_TIMEOUT(!profiler->storeBusy(), 60000);
        // The panel's first six colours are the CEFR set's.
        QCOMPARE(panel->get_colors().mid(0, 6), InBuiltLists::setColors(QStringLiteral("cefr")));
        QTest::qWait(200);
        QVERIFY(!savePicture(&window, QStringLiteral("cefr_set")).isEmpty());
        QCOMPARE(WidgetFit::coverageRowsCutOff(panel), QString());
        // Compared with the size taken at the start of this test.
        QCOMPARE(window.size(), size);
    }

    // "Update Statistics" over three texts: every tab of the statistics in
    // sight at once (none behind the scroll arrows), each naming its page in
    // full in its tool tip, and the "Readability by level" page filled.
    void statisticsOfThreeTexts()
    {
        MainWindow &window = *m_window;
        Dialogs::clearRequests();
        QTemporaryDir extra;
        auto *targets = child<ListWidgetDragDrop>(&window, QStringLiteral("listWidgetTarCorpus"));
        targets->add_files({ TestSupport::dataPath(QStringLiteral("texts/profile_sample.txt")),
            TestSupport::writeFile(extra.path(), QStringLiteral("letter.txt"),
                "Dear John, the house is large and the garden is lovely. We walk in the garden every day.\n") });
        // Three: the text from mainWindowOpensWhole and the two added here.
        QCOMPARE(targets->count(), 3);
        child<QTabWidget>(&window, QStringLiteral("tabWidget"))->setCurrentIndex(1);
        auto *viewer = child<StatsViewer>(&window, QStringLiteral("statsViewer"));
        QTest::mouseClick(viewer->updateButton(), Qt::LeftButton);
        // Allows up to five minutes for the statistics run over all three texts.
        QTRY_VERIFY_WITH_TIMEOUT(!window.isStatsUpdateRunning(), 300000);
        QTRY_COMPARE(child<QLabel>(&window, QStringLiteral("labelStatus"))->text(), QStringLiteral("Updated stats"));
        QVERIFY(Dialogs::requests().isEmpty());

        auto *tabs = child<QTabWidget>(viewer, QStringLiteral("tabWidgetStats"));
        QTabBar *bar = tabs->tabBar();
        // Ten tabs; the labels of the first ones come from statsTables(), as checked below, and
        // the last is the readability page.
        QCOMPARE(tabs->count(), 10);
        for (int i = 0; i < tabs->count(); ++i) {
            const QRect tab = bar->tabRect(i);
            // The tab's rectangle must lie inside the bar and, once mapped into the tab widget,
            // inside that too, so no tab is clipped.
            QVERIFY2(
                bar->rect().contains(tab) && tabs->rect().contains(QRect(bar->mapTo(tabs, tab.topLeft()), tab.size())),
                qPrintable(viewer->tabLabel(i)));
            QCOMPARE(bar->tabToolTip(i), viewer->tabLabel(i));
            QVERIFY(!bar->tabText(i).isEmpty());
        }
        for (int i = 0; i < statsTables().size(); ++i)
            QCOMPARE(viewer->tabLabel(i), statsTables().at(i).tabLabel);
        // The tab bar's scroll arrows are tool buttons; none may be visible, so every tab fits
        // without scrolling.
        for (const QToolButton *arrow : bar->findChildren<QToolButton *>())
            QVERIFY(!arrow->isVisible());

        const int readability = int(tabs->count()) - 1;
        QCOMPARE(viewer->tabLabel(readability), QStringLiteral("Readability by level"));
        tabs->setCurrentIndex(readability);
        // One row per text once the page is filled; the wait is up to a minute.
        QTRY_COMPARE_WITH_TIMEOUT(viewer->viewOfTab(readability)->model()->rowCount(), 3, 60000);
        QTest::qWait(200);
        QVERIFY(!savePicture(&window, QStringLiteral("readability_page")).isEmpty());
        const QString cut = WidgetFit::cutOffIn(viewer, viewer);
        QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("cut off: ") + cut));
        tabs->setCurrentIndex(0);
        child<QTabWidget>(&window, QStringLiteral("tabWidget"))->setCurrentIndex(0);
    }

    // File > Make Word Families... asks for the list; a long list then shows
    // its progress in a dialog over the window, whole on the screen.
    void wordFamiliesProgressWhole()
    {
        MainWindow &window = *m_window;
        Dialogs::clearRequests();
        QTemporaryDir folder;
        const QString plain
            = TestSupport::writeFile(folder.path(), QStringLiteral("long.txt"), TestSupport::madeUpWords(200000));
        // Queued for the open dialog; the action then asks for a save name, which is the second
        // request.
        FileDialog::setNextFileNames({ plain });
        child<QAction>(&window, QStringLiteral("actionMake_Word_Families"))->trigger();
        QCOMPARE(Dialogs::requests().value(1).title, QStringLiteral("Save Word Families"));

        FileDialog::setNextFileName(folder.filePath(QStringLiteral("long_families.txt")));
        // Called directly, with the save name queued just before.
        QVERIFY(window.make_families_of(plain, false));
        QPointer<QProgressDialog> progress;
        // The QPointer turns null when the dialog is deleted; the wait needs it visible with
        // progress above zero.
        QTRY_VERIFY_WITH_TIMEOUT(
            (progress = window.findChild<QProgressDialog *>(QStringLiteral("progressWordFamilies")))
                && progress->isVisible() && progress->value() > 0,
            60000);
        QTest::qWait(200);
        QVERIFY(window.screen()->availableGeometry().contains(progress->frameGeometry()));
        QCOMPARE(WidgetFit::cutOffIn(progress, progress), QString());
        const QString path = QStringLiteral(TALLYMERE_BUILD_DIR "/word_families_progress_%1.png").arg(screenTag());
        // Grabs the whole screen rather than one widget, so the picture shows the dialog where it
        // sits over the window.
        QVERIFY(window.screen()->grabWindow(0).save(path));
        qInfo("screenshot: %s", qPrintable(path));
        // Clicks the first push button of the dialog, then waits up to a minute for the dialog to
        // be deleted.
        QTest::mouseClick(progress->findChild<QPushButton *>(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(progress.isNull(), 60000);
    }

    void dialogsWhole_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("Global Settings, display") << QStringLiteral("settings_display");
        QTest::newRow("Global Settings, words") << QStringLiteral("settings_words");
        QTest::newRow("validation") << QStringLiteral("validation");
        QTest::newRow("update available") << QStringLiteral("update_available");
        QTest::newRow("no update") << QStringLiteral("no_update");
        QTest::newRow("help viewer") << QStringLiteral("help_viewer");
    }

    void dialogsWhole()
    {
        QFETCH(QString, name);
        MainWindow *window = m_window.get();
        if (name.startsWith(QStringLiteral("settings_"))) {
            SettingsWindow dialog(window);
            // Row and page 0 show the display settings and 1 the words settings; the list and the
            // stack are set together.
            const int page = name == QStringLiteral("settings_display") ? 0 : 1;
            child<QListWidget>(&dialog, QStringLiteral("listWidgetSettings"))->setCurrentRow(page);
            child<QStackedWidget>(&dialog, QStringLiteral("stackedWidgetSettings"))->setCurrentIndex(page);
            showWhole(&dialog, name);
        } else if (name == QStringLiteral("validation")) {
            QTemporaryDir folder;
            // Two lists that share dog, so validation has rows to show.
            const QStringList lists {
                TestSupport::writeFile(folder.path(), QStringLiteral("1_first.txt"), "cat\tcats\ndog\tdogs\n"),
                TestSupport::writeFile(folder.path(), QStringLiteral("2_second.txt"), "dog\tdogs\nsun\n"),
            };
            ListValidator validator;
            const ValidationResult result = validator.validate_level_lists(lists);
            QVERIFY(!result.rows.isEmpty());
            ValidateDialog dialog(window);
            dialog.add_rows(result.rows);
            showWhole(&dialog, name);
        } else if (name == QStringLiteral("update_available")) {
            const QVariantMap linux { { QStringLiteral("url"), QStringLiteral("https://example.org/t.tar.gz") },
                { QStringLiteral("build"), 3 }, { QStringLiteral("size"), 5123456 } };
            // A made-up manifest with a single Linux build, shown for an x86_64 Linux host.
            const QVariantMap manifest { { QStringLiteral("version"), QStringLiteral("9.4.0") },
                { QStringLiteral("release_date"), QStringLiteral("May 2, 2026") },
                { QStringLiteral("release_notes_url"), QStringLiteral("https://example.org/notes") },
                { QStringLiteral("platforms"), QVariantMap { { QStringLiteral("linux"), linux } } } };
            UpdateDialog dialog(manifest, Version::APP_VERSION, window,
                PlatformKey::Host { Platform::Linux, QStringLiteral("x86_64"), QString() });
            showWhole(&dialog, name);
        } else if (name == QStringLiteral("no_update")) {
            NoUpdateDialog dialog(Version::APP_VERSION, window);
            showWhole(&dialog, name);
        } else {
            // The help guide, from the window's resource path.
            MarkdownViewerDialog dialog(
                QStringLiteral("Help"), window->baseNames().get_resource_path(QStringLiteral("help/help.md")), window);
            showWhole(&dialog, name);
        }
    }
};

QTEST_MAIN(TestScreenFitScreenshots)
#include "test_screen_fit_screenshots.moc"
