/*
 * Drives the main window end to end through its actions, buttons, list signals and dialogs, and
 * checks labels, text colours, coverage rows and store row counts. Most window tests open it on
 * the fixture's temporary folder. init puts the dialogs into answer mode and clears their record
 * before each test, and cleanup destroys the window afterwards. Dialog answers and file names are
 * queued before the action that asks for them. Profiling runs are awaited through the profiler's
 * storeBusy flag before any result is read.
 */
#include "config/Settings.h"
#include "profiling/ProfileText.h"
#include "widgets/coverage/CoverageViewer.h"
#include "widgets/coverage/CoverageViewers.h"
#include "widgets/files/ListWidgetDragDrop.h"
#include "widgets/mainwindow/ApplicationFont.h"
#include "widgets/mainwindow/MainWindow.h"
#include "widgets/profiler/FileProfiler.h"
#include "widgets/profiler/TextEditor.h"
#include "widgets/shared/Dialogs.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>

#include "MainWindowFixture.h"
#include "TestSupport.h"
#include "WidgetFixture.h"

using namespace tallymere;

using WidgetFixture::child;

namespace
{
// Counts a table's rows through the window's connection. The table name is joined into the SQL
// text as it stands.
int rowCount(StoreConnection &con, const QString &table)
{
    return con.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).value().toInt();
}
} // namespace

// Each private slot is a test, run in declaration order between init and cleanup. A slot ending in
// _data feeds rows to the slot of the same name without the suffix.
class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    // One folder serves the whole test object, so texts written by earlier tests stay. configure
    // rewrites the lists and resets the settings on every openWindow.
    QTemporaryDir m_dir;
    // Serves as XDG_DATA_HOME for the tests that open the store at its usual place, keeping that
    // store apart from the folder's.
    QTemporaryDir m_home;
    // Destroyed in cleanup after each test, so each test that needs a window builds its own.
    std::unique_ptr<MainWindow> m_window;

    // Returns the full path, which is the form that doubleClick looks a file up by in the target
    // list.
    QString writeText(const QString &name, const QByteArray &text)
    {
        return TestSupport::writeFile(m_dir.path(), QStringLiteral("texts/") + name, text);
    }

    // Opens with no settings adjustment. Settings changed by earlier tests are reset by configure.
    void openWindow() { m_window = MainWindowFixture::open(m_dir); }

    // Acts as a double-click by emitting the list's signal for the file's row instead of sending
    // mouse events. The row is made current first, as a user's click would make it.
    void doubleClick(const QString &path)
    {
        ListWidgetDragDrop *list = child<ListWidgetDragDrop>(m_window.get(), QStringLiteral("listWidgetTarCorpus"));
        const int row = list->get_id_for_file_name(path);
        list->setCurrentRow(row);
        Q_EMIT list->itemDoubleClicked(list->item(row));
        // Polls until the profiler's store work has finished, so that callers can read the results
        // straight away.
        QTRY_VERIFY(!child<FileProfiler>(m_window.get(), QStringLiteral("fileProfiler"))->storeBusy());
    }

    QTextDocument *document() const { return child<QTextEdit>(m_window.get(), QStringLiteral("textEdit"))->document(); }

private Q_SLOTS:
    // Runs before every test, so recorded requests start empty and counts such as
    // requests().size() cover that test alone.
    void init()
    {
        Dialogs::setAnswerMode(true);
        Dialogs::clearRequests();
    }

    // QtTest calls this after a failed check too, so a broken test never leaves its window for the
    // next one.
    void cleanup() { m_window.reset(); }

    void startsWithTheDefaults()
    {
        // A support folder of its own, so that no other test shares its store.
        qputenv("XDG_DATA_HOME", m_home.path().toUtf8());
        Settings::reset_to_defaults();
        // reset_to_defaults places DB_PATH under the new support folder. This is confirmed before
        // anything is opened.
        QVERIFY(Settings::DB_PATH.startsWith(m_home.path()));
        auto store = MainWindow::open_store();
        QVERIFY2(store.ok(), qPrintable(store.error()));
        m_window = std::make_unique<MainWindow>(std::move(store).value());
        MainWindow &w = *m_window;
        // Opening on the defaults asks nothing of the user.
        QVERIFY(Dialogs::requests().isEmpty());
        QCOMPARE(w.windowTitle(), QStringLiteral("Tallymere"));
        QVERIFY(!w.windowIcon().isNull());
        // No target files are open yet, so the target list and its count label are both empty.
        QCOMPARE(child<ListWidgetDragDrop>(&w, QStringLiteral("listWidgetTarCorpus"))->count(), 0);
        QCOMPARE(child<QLabel>(&w, QStringLiteral("labelTarFileCount"))->text(), QStringLiteral("0"));
        QCOMPARE(child<CoverageViewers>(&w, QStringLiteral("widgetCoverageViewers"))->get_file_paths(),
            Settings::defaultLevelLists());
        QCOMPARE(child<QLabel>(&w, QStringLiteral("labelRefFileCount"))->text(),
            QString::number(Settings::defaultLevelLists().size()));
        QVERIFY(child<QRadioButton>(&w, QStringLiteral("radioButtonOutLists"))->isChecked());
        QCOMPARE(child<QTabWidget>(&w, QStringLiteral("tabWidget"))->currentIndex(), 0);
        QCOMPARE(child<QTabWidget>(&w, QStringLiteral("tabWidget"))->tabText(0), QStringLiteral("File Profiler"));
        QCOMPARE(child<QTabWidget>(&w, QStringLiteral("tabWidget"))->tabText(1), QStringLiteral("Statistics"));
        QCOMPARE(child<QProgressBar>(&w, QStringLiteral("progressBar"))->value(), 0);
        QVERIFY(child<QLabel>(&w, QStringLiteral("labelStatus"))->text().isEmpty());
        // No exact count is pinned here, only that the default lists were loaded into the store.
        // level_colors holds one row per default list plus three more.
        QVERIFY(rowCount(w.connection(), QStringLiteral("level_lists")) > 1000);
        QCOMPARE(rowCount(w.connection(), QStringLiteral("level_colors")), Settings::defaultLevelLists().size() + 3);
        QCOMPARE(rowCount(w.connection(), QStringLiteral("profile")), 0);

        // The menu bar's top-level actions, in order, each with its mnemonic marker.
        const QStringList menus { QStringLiteral("&File"), QStringLiteral("&Edit"), QStringLiteral("&Settings"),
            QStringLiteral("&Help") };
        QStringList shown;
        for (QAction *menu : w.menuBar()->actions())
            shown << menu->text();
        QCOMPARE(shown, menus);
        QCOMPARE(
            child<QAction>(&w, QStringLiteral("actionOpen_TarFiles"))->shortcut(), QKeySequence(QKeySequence::Open));
        QCOMPARE(child<QAction>(&w, QStringLiteral("actionCopy"))->shortcut(), QKeySequence(QKeySequence::Copy));
        QVERIFY(w.findChild<QAction *>(QStringLiteral("actionClose_All_RefFiles"))->isEnabled());
        QVERIFY(w.findChild<QAction *>(QStringLiteral("actionGlobal_settings"))->isEnabled());
        QVERIFY(w.findChild<QAction *>(QStringLiteral("actionSave_Stats_Tables_xlsx"))->isEnabled());
    }

    void storeThatCannotBeCreated()
    {
        // A support folder below a plain file cannot hold the store.
        const QString blocker = TestSupport::writeFile(m_home.path(), QStringLiteral("blocker"), "x");
        qputenv("XDG_DATA_HOME", (blocker + QStringLiteral("/xdg")).toUtf8());
        Settings::reset_to_defaults();
        const auto store = MainWindow::open_store();
        QVERIFY(!store.ok());
        QVERIFY(!store.error().isEmpty());
        // Restores a usable support folder and fresh settings, because both outlive this test and
        // the tests after it read them.
        qputenv("XDG_DATA_HOME", m_home.path().toUtf8());
        Settings::reset_to_defaults();
    }

    // Each expected rectangle is four fifths of the area in each direction, cut to whole pixels
    // and centred. For example, 1366 × 0.8 = 1092.8 gives 1092, and (1366 − 1092) / 2 = 137. The
    // offset row adds the area's origin: 100 + (1001 − 800) / 2 = 200, with the half pixel
    // dropped.
    void geometry_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("window");
        QTest::newRow("full hd") << QRect(0, 0, 1920, 1040) << QRect(192, 104, 1536, 832);
        QTest::newRow("small laptop") << QRect(0, 0, 1366, 728) << QRect(137, 73, 1092, 582);
        QTest::newRow("offset area") << QRect(100, 30, 1001, 501) << QRect(200, 80, 800, 400);
    }

    void geometry()
    {
        QFETCH(QRect, available);
        QFETCH(QRect, window);
        QCOMPARE(MainWindow::main_window_geometry(available), window);
    }

    void applicationFont_data()
    {
        QTest::addColumn<int>("startPixels");
        QTest::addColumn<double>("resolvedPoints");
        QTest::addColumn<double>("expected");
        // A point-sized start keeps its 11 points whatever the resolved size. A pixel-sized start
        // takes the resolved 9 points, and a pixel start with no resolved size gets 10.
        QTest::newRow("point size") << 0 << 9.0 << 11.0;
        QTest::newRow("pixel font takes the resolved size") << 14 << 9.0 << 9.0;
        QTest::newRow("no size at all") << 14 << 0.0 << 10.0;
    }

    void applicationFont()
    {
        QFETCH(int, startPixels);
        QFETCH(double, resolvedPoints);
        QFETCH(double, expected);
        QFont start(QStringLiteral("Sans"));
        if (startPixels > 0)
            start.setPixelSize(startPixels);
        else
            start.setPointSizeF(11);
        const QFont chosen
            = ApplicationFont::choose(start, QStringLiteral("DejaVu Sans"), resolvedPoints, Platform::Linux, {});
        QCOMPARE(chosen.pointSizeF(), expected);
        // The start font's family is kept, even though another family name is passed in.
        QCOMPARE(chosen.family(), QStringLiteral("Sans"));
        // On Windows, Segoe UI is expected even though Calibri comes first in the offered list.
        const QFont windows = ApplicationFont::choose(
            start, QString(), 9, Platform::Windows, { QStringLiteral("Calibri"), QStringLiteral("Segoe UI") });
        QCOMPARE(windows.family(), QStringLiteral("Segoe UI"));
    }

    void profileATargetFile()
    {
        openWindow();
        MainWindow &w = *m_window;
        const QString story = writeText(QStringLiteral("story.txt"), "The cat sat. The dog ran far away");
        const QString other = writeText(QStringLiteral("other.txt"), "mat");
        // The next file dialog answers with story, so triggering the open action adds it without
        // showing a real dialog.
        FileDialog::setNextFileNames({ story });
        child<QAction>(&w, QStringLiteral("actionOpen_TarFiles"))->trigger();
        // A drop adds files too; a web link adds nothing.
        QMimeData mime;
        // Only the local file should join the list, which makes the count 2 together with story.
        mime.setUrls({ QUrl::fromLocalFile(other), QUrl(QStringLiteral("https://example.org/a.txt")) });
        // The window is shown and exposed before the drag events reach the list's viewport.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // An enter event goes ahead of the drop, as in a real drag.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(
            child<ListWidgetDragDrop>(&w, QStringLiteral("listWidgetTarCorpus"))->viewport(), &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(
            child<ListWidgetDragDrop>(&w, QStringLiteral("listWidgetTarCorpus"))->viewport(), &drop);
        QCOMPARE(child<QLabel>(&w, QStringLiteral("labelTarFileCount"))->text(), QStringLiteral("2"));

        // The statistics tab is made current, so the check below shows that profiling switches
        // back to the profiler tab.
        child<QTabWidget>(&w, QStringLiteral("tabWidget"))->setCurrentIndex(1);
        doubleClick(story);
        QCOMPARE(child<QTabWidget>(&w, QStringLiteral("tabWidget"))->currentIndex(), 0);
        QCOMPARE(child<QLabel>(&w, QStringLiteral("labelStatus"))->text(), QStringLiteral("Loaded file profile"));
        QCOMPARE(child<QProgressBar>(&w, QStringLiteral("progressBar"))->maximum(), 100);
        QCOMPARE(child<QProgressBar>(&w, QStringLiteral("progressBar"))->value(), 100);
        QCOMPARE(child<QLabel>(&w, QStringLiteral("labelTargetFile"))->text(), QStringLiteral("story.txt"));
        // The text has 8 tokens (The, cat, sat, The, dog, ran, far, away). With The and the
        // counted as one, that gives 7 types.
        QCOMPARE(
            child<QLabel>(&w, QStringLiteral("labelTargetFileTokens"))->text(), QStringLiteral(" (7 types, 8 tokens)"));

        // Non-List Words: list words neutral, ignored green, the rest orange.
        QCOMPARE(WidgetFixture::colourOf(document(), QStringLiteral("cat")), QColor(Qt::black));
        QCOMPARE(WidgetFixture::colourOf(document(), QStringLiteral("The")), QColor(QStringLiteral("green")));
        QCOMPARE(WidgetFixture::colourOf(document(), QStringLiteral("far")), QColor(QStringLiteral("orange")));

        CoverageViewers *panel = child<CoverageViewers>(&w, QStringLiteral("widgetCoverageViewers"));
        // Each row's share is taken of the 8 tokens. List 1 has cat and sat (2, 25%), list 2 has
        // dog (1, 12.5%), the ignore list has The twice (25%), and ran, far and away are out of
        // the lists (3, 37.5%).
        QCOMPARE(child<QLabel>(child<CoverageViewer>(panel, QStringLiteral("reflist_viewer_0")),
                     QStringLiteral("progressBarLabel"))
                     ->text(),
            QStringLiteral("(25.00%)"));
        QCOMPARE(child<QLabel>(child<CoverageViewer>(panel, QStringLiteral("reflist_viewer_1")),
                     QStringLiteral("progressBarLabel"))
                     ->text(),
            QStringLiteral("(12.50%)"));
        QCOMPARE(child<QLabel>(
                     child<CoverageViewer>(panel, QStringLiteral("ignore_viewer")), QStringLiteral("progressBarLabel"))
                     ->text(),
            QStringLiteral("(25.00%)"));
        QCOMPARE(child<QLabel>(
                     child<CoverageViewer>(panel, QStringLiteral("outlist_viewer")), QStringLiteral("progressBarLabel"))
                     ->text(),
            QStringLiteral("(37.50%)"));
        // The total is 25 + 12.5 + 25 = 62.5%, without the out-of-list share. Its content holds
        // all 7 types, while the out-of-list row holds 3.
        QCOMPARE(child<QLabel>(
                     child<CoverageViewer>(panel, QStringLiteral("total_viewer")), QStringLiteral("progressBarLabel"))
                     ->text(),
            QStringLiteral("(62.50%)"));
        QCOMPARE(child<CoverageViewer>(panel, QStringLiteral("total_viewer"))->getContent().size(), 7);
        QCOMPARE(child<CoverageViewer>(panel, QStringLiteral("outlist_viewer"))->getContent().size(), 3);

        // Selecting a word reads its three labels.
        QTextEdit *edit = child<QTextEdit>(&w, QStringLiteral("textEdit"));
        // A search without case sensitivity finds the first The. The label shows the lower-case
        // form and a count of 2 of 8 tokens.
        edit->setTextCursor(document()->find(QStringLiteral("the"), 0, QTextDocument::FindWholeWords));
        QCOMPARE(child<QLabel>(&w, QStringLiteral("labelTextSelection"))->text(), QStringLiteral("the"));
        QCOMPARE(child<QLabel>(&w, QStringLiteral("labelTextSelectionCount"))->text(), QStringLiteral("2 (25.00%)"));
        QCOMPARE(child<QLabel>(&w, QStringLiteral("labelTextSelectionLevel"))->text(), QStringLiteral("Ignored"));

        // An out-of-list word goes to the extra ignore words; the next profile shows it green.
        edit->setTextCursor(document()->find(QStringLiteral("far"), 0, QTextDocument::FindWholeWords));
        // far was out of the lists. Clicking Ignore puts it among the extra words, and the story
        // is profiled again to see its new colour.
        child<QPushButton>(&w, QStringLiteral("pushButtonIgnore"))->click();
        QVERIFY(Settings::IGNORE_LIST_EXTRAS.contains(QStringLiteral("far")));
        doubleClick(story);
        QCOMPARE(WidgetFixture::colourOf(document(), QStringLiteral("far")), QColor(QStringLiteral("green")));

        // Edit > Copy copies the editor's selection on the first tab.
        edit->setTextCursor(document()->find(QStringLiteral("dog"), 0, QTextDocument::FindWholeWords));
        child<QAction>(&w, QStringLiteral("actionCopy"))->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("dog"));
    }

    void highlightModeAndTicks()
    {
        openWindow();
        MainWindow &w = *m_window;
        const QString story = writeText(QStringLiteral("modes.txt"), "cat dog the zebra");
        // add_files puts the file into the target list directly, without a dialog.
        child<ListWidgetDragDrop>(&w, QStringLiteral("listWidgetTarCorpus"))->add_files({ story });
        doubleClick(story);

        // Under In Lists each list word takes its level's colour. The check on level_color_pairs
        // ties cat's colour to the first pair.
        child<QRadioButton>(&w, QStringLiteral("radioButtonInLists"))->click();
        QTRY_VERIFY(!child<FileProfiler>(&w, QStringLiteral("fileProfiler"))->storeBusy());
        // Coloured anew, the text keeps its name.
        QCOMPARE(child<QLabel>(&w, QStringLiteral("labelTargetFile"))->text(), QStringLiteral("modes.txt"));
        QCOMPARE(WidgetFixture::colourOf(document(), QStringLiteral("cat")), QColor(QStringLiteral("#ff6666")));
        QCOMPARE(WidgetFixture::colourOf(document(), QStringLiteral("dog")), QColor(QStringLiteral("#66ffff")));
        QCOMPARE(WidgetFixture::colourOf(document(), QStringLiteral("the")), QColor(QStringLiteral("green")));
        // zebra is in no list, so it stays neutral in this mode.
        QCOMPARE(WidgetFixture::colourOf(document(), QStringLiteral("zebra")), QColor(Qt::black));
        QCOMPARE(Settings::level_color_pairs.at(0).second, QStringLiteral("#ff6666"));

        // Ticking list 2 off turns its words neutral, then red under Non-List Words.
        child<QCheckBox>(child<CoverageViewer>(&w, QStringLiteral("reflist_viewer_1")), QStringLiteral("checkBox"))
            ->click();
        // Each switch colours the text again through the store, so every check waits for the
        // profiler first.
        QTRY_VERIFY(!child<FileProfiler>(&w, QStringLiteral("fileProfiler"))->storeBusy());
        QCOMPARE(WidgetFixture::colourOf(document(), QStringLiteral("dog")), QColor(Qt::black));
        child<QRadioButton>(&w, QStringLiteral("radioButtonOutLists"))->click();
        QTRY_VERIFY(!child<FileProfiler>(&w, QStringLiteral("fileProfiler"))->storeBusy());
        // Back under Non-List Words, dog from the unticked list shows red, zebra from outside all
        // lists shows orange, and cat from a ticked list stays neutral.
        QCOMPARE(WidgetFixture::colourOf(document(), QStringLiteral("dog")), QColor(QStringLiteral("red")));
        QCOMPARE(WidgetFixture::colourOf(document(), QStringLiteral("zebra")), QColor(QStringLiteral("orange")));
        QCOMPARE(WidgetFixture::colourOf(document(), QStringLiteral("cat")), QColor(Qt::black));
    }

    void refusesASecondProfiling()
    {
        openWindow();
        MainWindow &w = *m_window;
        const QString a = writeText(QStringLiteral("a.txt"), "cat");
        const QString b = writeText(QStringLiteral("b.txt"), "dog");
        child<ListWidgetDragDrop>(&w, QStringLiteral("listWidgetTarCorpus"))->add_files({ a, b });
        child<ListWidgetDragDrop>(&w, QStringLiteral("listWidgetTarCorpus"))->setCurrentRow(0);
        // The first double-click starts profiling a.txt, and the second is sent before that run
        // has finished.
        Q_EMIT child<ListWidgetDragDrop>(&w, QStringLiteral("listWidgetTarCorpus"))
            ->itemDoubleClicked(child<ListWidgetDragDrop>(&w, QStringLiteral("listWidgetTarCorpus"))->item(0));
        child<ListWidgetDragDrop>(&w, QStringLiteral("listWidgetTarCorpus"))->setCurrentRow(1);
        Q_EMIT child<ListWidgetDragDrop>(&w, QStringLiteral("listWidgetTarCorpus"))
            ->itemDoubleClicked(child<ListWidgetDragDrop>(&w, QStringLiteral("listWidgetTarCorpus"))->item(1));
        // The second request is refused with a single message. Once the first run ends, the editor
        // holds a's text, not b's.
        QCOMPARE(Dialogs::requests().size(), 1);
        QCOMPARE(Dialogs::requests().first().text, QStringLiteral("Wait for the previous action to finish."));
        QTRY_VERIFY(!child<FileProfiler>(&w, QStringLiteral("fileProfiler"))->storeBusy());
        QCOMPARE(child<QLabel>(&w, QStringLiteral("labelTargetFile"))->text(), QStringLiteral("a.txt"));
        QCOMPARE(document()->toPlainText(), QStringLiteral("cat"));
    }

    void closingTargetFiles()
    {
        openWindow();
        MainWindow &w = *m_window;
        const QString a = writeText(QStringLiteral("a.txt"), "cat");
        const QString b = writeText(QStringLiteral("b.txt"), "dog dog");
        child<ListWidgetDragDrop>(&w, QStringLiteral("listWidgetTarCorpus"))->add_files({ a, b });
        doubleClick(a);
        doubleClick(b);
        // Profiling each file registers it, which gives two rows in file_ids.
        QCOMPARE(rowCount(w.connection(), QStringLiteral("file_ids")), 2);

        // Removing the shown file clears the figures but keeps its text.
        child<ListWidgetDragDrop>(&w, QStringLiteral("listWidgetTarCorpus"))->setCurrentRow(-1);
        // With no current row, only b is selected, the file now shown, so the clear button removes
        // just that one.
        child<ListWidgetDragDrop>(&w, QStringLiteral("listWidgetTarCorpus"))->item(1)->setSelected(true);
        child<QPushButton>(&w, QStringLiteral("pushButtonTarCorpusClear"))->click();
        QCOMPARE(child<QLabel>(&w, QStringLiteral("labelTarFileCount"))->text(), QStringLiteral("1"));
        QCOMPARE(rowCount(w.connection(), QStringLiteral("file_ids")), 1);
        QCOMPARE(child<CoverageViewer>(&w, QStringLiteral("total_viewer"))->getValue(), 0.0);
        QCOMPARE(document()->toPlainText(), QStringLiteral("dog dog"));

        // With nothing selected every file goes, with its store rows, once the user agrees.
        child<ListWidgetDragDrop>(&w, QStringLiteral("listWidgetTarCorpus"))->clearSelection();
        // The confirmation is answered Yes in advance. With one file left, the question speaks of
        // the only text.
        MessageBox::setNextAnswer(QMessageBox::Yes);
        child<QAction>(&w, QStringLiteral("actionClose_TarFiles"))->trigger();
        QCOMPARE(
            WidgetFixture::shown(QStringLiteral("question")), QStringList { QStringLiteral("Close the only text?") });
        QCOMPARE(child<ListWidgetDragDrop>(&w, QStringLiteral("listWidgetTarCorpus"))->count(), 0);
        // Closing also drops the files' store rows and their profiles.
        QCOMPARE(rowCount(w.connection(), QStringLiteral("file_ids")), 0);
        QCOMPARE(rowCount(w.connection(), QStringLiteral("profile")), 0);
    }

    void referenceListCommands()
    {
        openWindow();
        MainWindow &w = *m_window;
        // A third list with a single line and no tab, so it has no word forms.
        const QString third = TestSupport::writeFile(m_dir.path(), QStringLiteral("lists/list10.txt"), "zebra\n");
        const QString story = writeText(QStringLiteral("r.txt"), "zebra cat");
        child<ListWidgetDragDrop>(&w, QStringLiteral("listWidgetTarCorpus"))->add_files({ story });
        doubleClick(story);

        // The dialog returns a text list and a .docx file. Only the text list is added, which
        // takes the count from 2 to 3.
        FileDialog::setNextFileNames({ third, m_dir.filePath(QStringLiteral("lists/notes.docx")) });
        child<QAction>(&w, QStringLiteral("actionOpen_RefFiles"))->trigger();
        QCOMPARE(child<QLabel>(&w, QStringLiteral("labelRefFileCount"))->text(), QStringLiteral("3"));
        QCOMPARE(Settings::LEVEL_LISTS.last(), third);
        // Three lists give 3 + 3 = 6 colour rows. The profile table and the editor are emptied
        // because the lists changed.
        QCOMPARE(rowCount(w.connection(), QStringLiteral("level_colors")), 6);
        QCOMPARE(rowCount(w.connection(), QStringLiteral("profile")), 0);
        QVERIFY(document()->isEmpty()); // results cleared

        // The reference "Clear" button with every list on still rebuilds.
        child<QPushButton>(&w, QStringLiteral("pushButtonRefCorpusClear"))->click();
        // The count stays 3, because nothing is removed while every list is ticked.
        QCOMPARE(child<QLabel>(&w, QStringLiteral("labelRefFileCount"))->text(), QStringLiteral("3"));
        // Unticking list 1 marks it for the close action. Afterwards two lists remain, with list 2
        // first.
        child<QCheckBox>(child<CoverageViewer>(&w, QStringLiteral("reflist_viewer_0")), QStringLiteral("checkBox"))
            ->click();
        QTRY_VERIFY(!child<FileProfiler>(&w, QStringLiteral("fileProfiler"))->storeBusy());
        child<QAction>(&w, QStringLiteral("actionClose_RefFiles"))->trigger();
        QCOMPARE(child<QLabel>(&w, QStringLiteral("labelRefFileCount"))->text(), QStringLiteral("2"));
        QCOMPARE(Settings::LEVEL_LISTS.first(), m_dir.filePath(QStringLiteral("lists/list2.txt")));

        child<QAction>(&w, QStringLiteral("actionClose_All_RefFiles"))->trigger();
        QCOMPARE(child<QLabel>(&w, QStringLiteral("labelRefFileCount"))->text(), QStringLiteral("0"));
        // With every list closed, only the three colour rows not tied to a list remain.
        QCOMPARE(rowCount(w.connection(), QStringLiteral("level_colors")), 3);
        // The file dialog opened the lists; the list of headwords alone was then
        // offered its word forms (the question's default, No, loads it as it is).
        const auto requests = Dialogs::requests();
        QVERIFY(std::any_of(requests.cbegin(), requests.cend(),
            [](const auto &request) { return request.kind == QStringLiteral("open"); }));
        // The word-forms question is the last request, so it came after the file dialog, for the
        // list that dialog added.
        QCOMPARE(requests.last().kind, QStringLiteral("question"));
        QVERIFY2(requests.last().text.startsWith(QStringLiteral("This list has no word forms: add them?")),
            qPrintable(requests.last().text));
    }

    void inBuiltSets()
    {
        openWindow();
        MainWindow &w = *m_window;
        // The item dialog will answer with this set's name, which the next checks find among the
        // choices it offered.
        InputDialog::setNextItem(QStringLiteral("gsl_and_awl_1.0.0"));
        child<QAction>(&w, QStringLiteral("actionLoad_InBuilt_RefLists"))->trigger();
        // The first request is the choice itself, and its detail holds the offered names one per
        // line.
        QCOMPARE(Dialogs::requests().first().kind, QStringLiteral("item"));
        QVERIFY(
            Dialogs::requests().first().detail.split(QLatin1Char('\n')).contains(QStringLiteral("gsl_and_awl_1.0.0")));
        QCOMPARE(Dialogs::requests().last().text,
            QStringLiteral("The built-in reference lists from 'gsl_and_awl_1.0.0' have been loaded."));
        // The set's folder comes from the window's base names. Loading that set gives the default
        // lists, the same lists as at startup.
        QCOMPARE(Settings::LEVEL_LISTS_FOLDER,
            w.baseNames().get_resource_path(QStringLiteral("lists/ref_lists/gsl_and_awl_1.0.0")));
        QCOMPARE(child<CoverageViewers>(&w, QStringLiteral("widgetCoverageViewers"))->get_file_paths(),
            Settings::defaultLevelLists());

        // A cancelled choice changes nothing.
        Dialogs::clearRequests();
        // No item is queued this time, so the choice is cancelled and only the dialog's own
        // request is recorded.
        child<QAction>(&w, QStringLiteral("actionLoad_InBuilt_RefLists"))->trigger();
        QCOMPARE(Dialogs::requests().size(), 1);
        QCOMPARE(child<CoverageViewers>(&w, QStringLiteral("widgetCoverageViewers"))->get_number_of_ref_lists(),
            Settings::defaultLevelLists().size());
    }

    void inBuiltSetProblems_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("listsAfter");
        // Paths are relative to a temporary resource folder. 2 lists after means the fixture's two
        // lists were kept, and 0 means the set replaced them with none.
        QTest::newRow("no folder") << QStringList() << QString()
                                   << QStringLiteral("The built-in reference lists folder could not be found.") << 2;
        QTest::newRow("no sets") << QStringList { QStringLiteral("lists/ref_lists/readme.txt") } << QString()
                                 << QStringLiteral("No built-in reference lists are available.") << 2;
        // A set that holds only a dot file counts as having no files.
        QTest::newRow("only a hidden file")
            << QStringList { QStringLiteral("lists/ref_lists/set/.hidden.txt") } << QStringLiteral("set")
            << QStringLiteral("The selected reference list set does not contain any files.") << 2;
        QTest::newRow("unknown set") << QStringList { QStringLiteral("lists/ref_lists/set/a.txt") }
                                     << QStringLiteral("other")
                                     << QStringLiteral("The selected reference list set could not be found.") << 2;
        // A set whose only file has an extension that is not accepted still reports loading, but
        // it leaves no lists.
        QTest::newRow("no accepted extension")
            << QStringList { QStringLiteral("lists/ref_lists/Set/a.docx") } << QStringLiteral("Set")
            << QStringLiteral("The built-in reference lists from 'Set' have been loaded.") << 0;
    }

    void inBuiltSetProblems()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, chosen);
        QFETCH(QString, message);
        QFETCH(int, listsAfter);
        openWindow();
        // Each row gets a fresh resource folder. The window's environment is copied with only its
        // resource base changed, so every other path stays as the window had it.
        QTemporaryDir resources;
        for (const QString &file : files)
            TestSupport::writeFile(resources.path(), file, "word\n");
        GetBaseNames::Environment environment = m_window->baseNames().environment();
        environment.resourceBase = resources.path();
        m_window->setBaseNames(GetBaseNames(environment));
        // Rows with no chosen set queue no answer, since their message is expected without any
        // choice being made.
        if (!chosen.isEmpty())
            InputDialog::setNextItem(chosen);
        child<QAction>(m_window.get(), QStringLiteral("actionLoad_InBuilt_RefLists"))->trigger();
        QCOMPARE(Dialogs::requests().last().text, message);
        QCOMPARE(
            child<CoverageViewers>(m_window.get(), QStringLiteral("widgetCoverageViewers"))->get_number_of_ref_lists(),
            listsAfter);
    }

    void coverageOfAnUnknownText()
    {
        openWindow();
        CoverageViewers *panel = child<CoverageViewers>(m_window.get(), QStringLiteral("widgetCoverageViewers"));
        // Non-zero values and content are set first, so the zeros checked below can only come from
        // the update.
        panel->add_values({ { 0, 40.0 }, { 3, 60.0 } });
        child<CoverageViewer>(panel, QStringLiteral("reflist_viewer_0"))->setContent({ { QStringLiteral("cat"), 2 } });
        // A path that was never profiled has no store rows, so every row is expected to fall back
        // to zero.
        m_window->update_coverage_viewers(m_dir.filePath(QStringLiteral("never profiled.txt")));
        // Selects the rows by object name: one per reference list, plus the total, ignore and
        // out-of-list rows.
        const QList<CoverageViewer *> rows = panel->findChildren<CoverageViewer *>(
            QRegularExpression(QStringLiteral("^(reflist_viewer_\\d+|total_viewer|ignore_viewer|outlist_viewer)$")));
        QCOMPARE(rows.size(), panel->get_number_of_ref_lists() + 3);
        for (CoverageViewer *row : rows) {
            QCOMPARE(child<QLabel>(row, QStringLiteral("progressBarLabel"))->text(), QStringLiteral("(0.00%)"));
            QVERIFY(row->getContent().isEmpty());
        }
        QCOMPARE(child<QLabel>(m_window.get(), QStringLiteral("labelTargetFileTokens"))->text(),
            QStringLiteral(" (0 types, 0 tokens)"));
    }

    void ignoreAndMasterLists()
    {
        openWindow();
        MainWindow &w = *m_window;
        // An extra ignore word outlives the list file. Closing the list leaves just the extras and
        // shows no message.
        Settings::IGNORE_LIST_EXTRAS = { QStringLiteral("zebra") };
        const QString ignore = Settings::IGNORE_LIST_PATH;
        child<QAction>(&w, QStringLiteral("actionClose_IgnoreList"))->trigger();
        QCOMPARE(Settings::IGNORE_LIST, WordSet { QStringLiteral("zebra") });
        QVERIFY(Dialogs::requests().isEmpty());
        // Reopening the same file merges its words with the extras and informs the user.
        FileDialog::setNextFileName(ignore);
        child<QAction>(&w, QStringLiteral("actionOpen_IgnoreList"))->trigger();
        QCOMPARE(Settings::IGNORE_LIST, (WordSet { QStringLiteral("zebra"), QStringLiteral("the") }));
        QCOMPARE(
            Dialogs::requests().last().text, QStringLiteral("This Ignore list will now be used during processing."));
        QCOMPARE(Dialogs::requests().last().title, QStringLiteral("Information"));

        // The master list puts kitten in cat's family, so in cat's list (level 0);
        // without it kitten is out of the lists (level 3 with two lists).
        const auto levelOf = [&w](const QString &word) {
            // Profiles the single word through the store using the current settings. -2 marks a
            // failed run, or any result other than one coverage row, so it matches no real level.
            const auto profiled
                = profile_text(w.connection(), ProfileRequest::fromSettings(QStringLiteral("/probe.txt"), word, false));
            return profiled.ok() && profiled->coverage.rows.size() == 1
                ? profiled->coverage.rows.first().value(QStringLiteral("level")).toInt()
                : -2;
        };
        QCOMPARE(levelOf(QStringLiteral("kitten")), 3);
        const QString master
            = TestSupport::writeFile(m_dir.path(), QStringLiteral("lists/master.txt"), "cat\tkitten\n");
        FileDialog::setNextFileName(master);
        child<QAction>(&w, QStringLiteral("actionOpen_Master_List"))->trigger();
        QCOMPARE(Settings::MASTER_LIST, master);
        QCOMPARE(levelOf(QStringLiteral("kitten")), 0);
        QCOMPARE(levelOf(QStringLiteral("cat")), 0);
        // Kept to show that loading the master list a second time rebuilds level_lists row for row
        // as before.
        const auto withMaster = w.connection().rows(QStringLiteral("SELECT * FROM level_lists ORDER BY 1, 2, 3"));
        // Closing the master list takes kitten back out of cat's list.
        child<QAction>(&w, QStringLiteral("actionClose_Master_List"))->trigger();
        QVERIFY(Settings::MASTER_LIST.isEmpty());
        QCOMPARE(levelOf(QStringLiteral("kitten")), 3);
        FileDialog::setNextFileName(master);
        child<QAction>(&w, QStringLiteral("actionOpen_Master_List"))->trigger();
        QCOMPARE(levelOf(QStringLiteral("kitten")), 0);
        QCOMPARE(w.connection().rows(QStringLiteral("SELECT * FROM level_lists ORDER BY 1, 2, 3")).value(),
            withMaster.value());
    }

    void quittingIsANormalEnd()
    {
        openWindow();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // The zero-delay timer queues the quit action, so it fires inside the event loop that exec
        // starts. An exec result of 0 is a normal exit.
        QTimer::singleShot(0, child<QAction>(m_window.get(), QStringLiteral("actionQuit")), &QAction::trigger);
        QCOMPARE(QApplication::exec(), 0);
    }
};

// Provides main, which creates the application object and runs every test slot of the class.
QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
