/*
 * Exercises the Statistics page of MainWindow: a StatsViewer holding six statistics-table tabs
 * followed by the pages the window adds. The tests cover the update running off the interface
 * thread with commands disabled, tab labels, filters, column widths, copy, TSV and xlsx export,
 * and the error and warning boxes. Each test opens a fresh window over two small texts in a
 * temporary directory, and cleanup destroys it. Message and file dialogs are recorded by
 * Dialogs::requests() so tests can check them, and FileDialog::setNextFileName supplies the path a
 * save dialog would return. The lookup helpers find widgets by object name on every call instead
 * of keeping pointers across updates.
 */
#include "config/Settings.h"
#include "statistics/StatsExport.h"
#include "statistics/StatsTables.h"
#include "text/CellText.h"
#include "widgets/files/ListWidgetDragDrop.h"
#include "widgets/mainwindow/MainWindow.h"
#include "widgets/profiler/FileProfiler.h"
#include "widgets/shared/CopyableTables.h"
#include "widgets/shared/Dialogs.h"
#include "widgets/stats/StatsViewer.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QSqlDatabase>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "MainWindowFixture.h"
#include "TestSupport.h"
#include "WidgetFixture.h"

using namespace tallymere;
using WidgetFixture::child;

namespace
{
// The pages the window adds after the six tables, in their order.
const QStringList kWindowPages { QStringLiteral("Coverage goals"), QStringLiteral("Coverage curve"),
    QStringLiteral("Off-list words"), QStringLiteral("Readability by level") };
// Tab indices follow from this: 0–5 are the tables and 6 to 5 + kPages are the window's pages, so
// with four pages there are ten tabs.
const int kPages = int(kWindowPages.size());

} // namespace

// The Statistics page in the main window: the update off the interface thread,
// the six tabs, their filters, copy and the two exports.
class TestStatsViewer : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Held by pointer so that cleanup can destroy the window before the next init builds another.
    std::unique_ptr<MainWindow> m_window;
    // The two text paths, kept so that a test can add a third and reopen the window.
    QStringList m_texts;

    // Looked up afresh each time, since the tab count changes between states: a failed store
    // leaves only kPages tabs.
    StatsViewer *viewer() const { return child<StatsViewer>(m_window.get(), QStringLiteral("statsViewer")); }
    QTabWidget *tabs() const { return viewer()->findChild<QTabWidget *>(QStringLiteral("tabWidgetStats")); }
    // For the table tabs this is a QSortFilterProxyModel, so row counts and order reflect the
    // current filter and sort.
    QAbstractItemModel *shown(int tab) const { return viewer()->viewOfTab(tab)->model(); }
    QLineEdit *filter(int tab) const { return child<QLineEdit>(tabs()->widget(tab), QStringLiteral("lineEditFilter")); }
    QStringList headers(int tab) const
    {
        QStringList labels;
        for (int c = 0; c < shown(tab)->columnCount(); ++c)
            labels << shown(tab)->headerData(c, Qt::Horizontal).toString();
        return labels;
    }
    // Cells are turned into text with CellText::formatValue, so comparisons use the same text a
    // user would see.
    QStringList column(int tab, int c) const
    {
        QStringList cells;
        for (int r = 0; r < shown(tab)->rowCount(); ++r)
            cells << CellText::formatValue(shown(tab)->index(r, c).data());
        return cells;
    }

    // Waits for three things in order: the update flag to clear, the status label to read "Updated
    // stats", and the store work to go idle. The status can arrive after the flag, and later reads
    // need the store idle.
    void runUpdate()
    {
        QTest::mouseClick(viewer()->updateButton(), Qt::LeftButton);
        QTRY_VERIFY(!m_window->isStatsUpdateRunning());
        QTRY_COMPARE(
            child<QLabel>(m_window.get(), QStringLiteral("labelStatus"))->text(), QStringLiteral("Updated stats"));
        // What the window reads after an update has finished too.
        QTRY_VERIFY(!m_window->storeWork().isBusy());
    }

private Q_SLOTS:
    void init()
    {
        // The callback writes the two texts and sets them as the target files in the global
        // Settings, which each init resets.
        m_window = MainWindowFixture::open(m_dir, [this] {
            m_texts
                = { TestSupport::writeFile(m_dir.path(), QStringLiteral("texts/a.txt"), "The cat sat on the mat. Cat!"),
                      TestSupport::writeFile(m_dir.path(), QStringLiteral("texts/b.txt"), "Dogs and cats") };
            Settings::TARGET_FILES_PATHS = m_texts;
        });
    }

    void cleanup() { m_window.reset(); }

    // Short of room, the tabs read their short labels, so that none hides
    // behind the scroll arrows; hidden, the full ones. The tool tips and the
    // exports' names are the full labels throughout.
    void tabLabelsFitTheBar()
    {
        QTabBar *bar = tabs()->tabBar();
        QCOMPARE(bar->count(), 6 + kPages);
        for (int i = 0; i < bar->count(); ++i) {
            QCOMPARE(bar->tabText(i), viewer()->tabLabel(i));
            QCOMPARE(bar->tabToolTip(i), viewer()->tabLabel(i));
        }
        // Measured while the bar is hidden and still shows the full labels.
        const int fullWidth = bar->sizeHint().width();

        // Switching the main window to the second page and shrinking it makes the statistics tab
        // bar narrower than the full labels need.
        child<QTabWidget>(m_window.get(), QStringLiteral("tabWidget"))->setCurrentIndex(1);
        m_window->resize(900, 700);
        QVERIFY(MainWindowFixture::show(m_window.get()));
        QTRY_VERIFY(tabs()->width() < fullWidth);
        // Waits for the bar to switch to short labels once its width has dropped.
        QTRY_COMPARE(bar->tabText(2), QStringLiteral("Coverage"));
        QStringList shown;
        for (int i = 0; i < bar->count(); ++i) {
            shown << bar->tabText(i);
            QCOMPARE(bar->tabToolTip(i), viewer()->tabLabel(i));
        }
        QCOMPARE(shown,
            TestSupport::texts({ "Input Files", "Level Lists", "Coverage", "Range", "Types", "Headwords", "Goals",
                "Curve", "Off-list", "Readability" }));
        // The views' labels stay the full ones, which is what the exports use as sheet names.
        QCOMPARE(viewer()->labelledViews().first().first, QStringLiteral("Input File Stats"));
        QCOMPARE(viewer()->labelledViews().last().first, QStringLiteral("Readability by level"));
    }

    void startsWithSixEmptyTabs()
    {
        QCOMPARE(tabs()->count(), 6 + kPages);
        QCOMPARE(tabs()->currentIndex(), 0);
        for (int i = 0; i < kPages; ++i)
            QCOMPARE(tabs()->tabText(6 + i), kWindowPages.at(i));
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(tabs()->tabText(i), statsTables().at(i).tabLabel);
            QCOMPARE(shown(i)->rowCount(), 0);
            // Column 0 is row_id, hidden in every table tab.
            QVERIFY(viewer()->viewOfTab(i)->isColumnHidden(0));
        }
        // The viewer holds a named database connection of its own.
        QVERIFY(QSqlDatabase::contains(viewer()->connectionName()));
        QVERIFY(viewer()->connectionName().startsWith(QStringLiteral("stats_viewer_")));
        QVERIFY(Dialogs::requests().isEmpty());
    }

    void updateRunsOffTheInterfaceThreadAndFillsTheTabs()
    {
        tabs()->setCurrentIndex(3);
        int ticks = 0;
        QTimer ticker;
        // A zero-interval timer fires on each pass of the event loop. Ticks counted while the
        // update runs show the interface thread kept running its loop.
        connect(&ticker, &QTimer::timeout, [&ticks, this] {
            if (m_window->isStatsUpdateRunning())
                ++ticks;
        });
        ticker.start(0);
        QTest::mouseClick(viewer()->updateButton(), Qt::LeftButton);
        // The click returns at once with the table commands disabled.
        QVERIFY(m_window->isStatsUpdateRunning());
        QVERIFY(!viewer()->updateButton()->isEnabled());
        QVERIFY(!m_window->findChild<QAction *>(QStringLiteral("actionOpen_TarFiles"))->isEnabled());
        QVERIFY(!m_window->findChild<QAction *>(QStringLiteral("actionSave_Stats_Tables_xlsx"))->isEnabled());
        QVERIFY(!child<QWidget>(m_window.get(), QStringLiteral("listWidgetTarCorpus"))->isEnabled());
        QTRY_VERIFY(!m_window->isStatsUpdateRunning());
        QVERIFY(ticks > 0);
        QTRY_COMPARE(
            child<QLabel>(m_window.get(), QStringLiteral("labelStatus"))->text(), QStringLiteral("Updated stats"));
        QVERIFY(viewer()->updateButton()->isEnabled());
        QVERIFY(m_window->findChild<QAction *>(QStringLiteral("actionOpen_TarFiles"))->isEnabled());
        QVERIFY(child<QWidget>(m_window.get(), QStringLiteral("listWidgetTarCorpus"))->isEnabled());
        QCOMPARE(child<QProgressBar>(m_window.get(), QStringLiteral("progressBar"))->value(), 100);
        // The update leaves the user's chosen tab, 3, current.
        QCOMPARE(tabs()->currentIndex(), 3);
        QVERIFY(Dialogs::requests().isEmpty());

        QCOMPARE(headers(0),
            TestSupport::texts(
                { "row_id", "file_name", "types", "tokens", "pos_types", "headword_types", "type_token_ratio" }));
        QCOMPARE(headers(2),
            TestSupport::texts({ "row_id", "list_name", "level", "tokens", "tokens_%", "tokens_agg_%", "types",
                "types_%", "types_agg_%", "headwords", "headwords_%", "headwords_agg_%" }));
        QCOMPARE(headers(4),
            TestSupport::texts(
                { "row_id", "type", "headword", "level", "freq", "range", "file_1_freq", "file_2_freq" }));
        QCOMPARE(headers(5),
            TestSupport::texts({ "row_id", "headword", "level", "freq", "range", "file_1_freq", "file_2_freq" }));
        // The first two rows are the two texts; further rows follow them.
        QCOMPARE(column(0, 1).mid(0, 2), TestSupport::texts({ "a", "b" }));
        // cat: twice in a, cats once in b, both of the family cat.
        const int cat = column(5, 1).indexOf(QStringLiteral("cat"));
        QVERIFY(cat >= 0);
        QCOMPARE(CellText::formatValue(shown(5)->index(cat, 3).data()), QStringLiteral("3"));
        QCOMPARE(CellText::formatValue(shown(5)->index(cat, 5).data()), QStringLiteral("2"));
        QCOMPARE(CellText::formatValue(shown(5)->index(cat, 6).data()), QStringLiteral("1"));
        QCOMPARE(column(2, 1).last(), QStringLiteral("TOTAL"));
        // Figures, integer or real, stand to the right; names keep the default.
        const auto alignment = [this](int tab, int row, int c) {
            // Only the AlignRight bit is tested, so any vertical alignment flags set alongside it
            // do not matter.
            return shown(tab)->index(row, c).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight;
        };
        QVERIFY(alignment(2, 0, 3)); // tokens
        QVERIFY(alignment(2, 0, 4)); // tokens_%
        QVERIFY(!alignment(2, 0, 1)); // list_name

        // Each tab shows what the engine's own export of the same tables holds.
        const QString folder = m_dir.filePath(QStringLiteral("engine"));
        QVERIFY(QDir().mkpath(folder));
        // An empty returned string means the engine's export succeeded.
        QVERIFY(export_stats_tsv(m_window->connection(), folder).isEmpty());
        for (int i = 0; i < 6; ++i) {
            // The view's contents, as TSV text, must match the engine's file for the same table
            // line by line.
            QCOMPARE(tsvText(viewer()->viewOfTab(i)->getContents()).split(QLatin1Char('\n')),
                TestSupport::readLines(QDir(folder).filePath(statsTables().at(i).table + QStringLiteral(".tsv"))));
        }
    }

    void columnsFitTheirContents()
    {
        // One count far wider than its header, in a text of its own.
        m_window.reset();
        // The << appends the new path to m_texts itself before the list is assigned to the
        // settings.
        Settings::TARGET_FILES_PATHS = m_texts
            << TestSupport::writeFile(m_dir.path(), QStringLiteral("texts/c.txt"), QByteArray("cat ").repeated(100000));
        m_window = std::make_unique<MainWindow>(WidgetFixture::openStore());
        runUpdate();
        const int freq = headers(4).indexOf(QStringLiteral("freq"));
        QHeaderView *typeHeader = viewer()->viewOfTab(4)->horizontalHeader();
        // Repeating "cat " 100000 times makes the freq cell far wider than its header, so a width
        // above the header's hint shows the column was fitted to its cells.
        QVERIFY(typeHeader->sectionSize(freq) > typeHeader->sectionSizeHint(freq));
        // Every column as wide as the view's own measure of every cell would make it.
        for (int tab = 0; tab < 6; ++tab) {
            WidgetViewCopyContents *view = viewer()->viewOfTab(tab);
            // Starts at 1 because column 0 is hidden.
            for (int c = 1; c < shown(tab)->columnCount(); ++c) {
                const int width = view->columnWidth(c);
                // If fitting the column to its contents leaves its width unchanged, it was already
                // fitted.
                view->resizeColumnToContents(c);
                QVERIFY2(view->columnWidth(c) == width,
                    qPrintable(QStringLiteral("tab %1, column %2: %3 wide, the contents need %4")
                                   .arg(tab)
                                   .arg(c)
                                   .arg(width)
                                   .arg(view->columnWidth(c))));
            }
        }
    }

    void tabIndexIsKeptAndClamped()
    {
        // The last tab: a page after the tables when the window adds one.
        viewer()->create_tabs(99);
        QCOMPARE(tabs()->currentIndex(), 5 + kPages);
        runUpdate();
        QCOMPARE(tabs()->currentIndex(), 5 + kPages);
    }

    void filterLabelAndColumn_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("column");
        QTest::newRow("input files") << 0 << QStringLiteral("Filter (level):") << QStringLiteral("file_name");
        QTest::newRow("level lists") << 1 << QStringLiteral("Filter (level):") << QStringLiteral("level");
        QTest::newRow("coverage") << 2 << QStringLiteral("Filter (level):") << QStringLiteral("level");
        // Only the range tab labels its filter "range"; it filters on file_count.
        QTest::newRow("range") << 3 << QStringLiteral("Filter (range):") << QStringLiteral("file_count");
        QTest::newRow("types") << 4 << QStringLiteral("Filter (level):") << QStringLiteral("headword");
        QTest::newRow("headwords") << 5 << QStringLiteral("Filter (level):") << QStringLiteral("headword");
    }

    // Each tab's filter box carries its table's label and reads its table's column.
    void filterLabelAndColumn()
    {
        QFETCH(int, tab);
        QFETCH(QString, label);
        QFETCH(QString, column);
        runUpdate();
        const auto *text = child<QLabel>(tabs()->widget(tab), QString());
        QCOMPARE(text->text(), label);
        const auto *proxy = qobject_cast<QSortFilterProxyModel *>(shown(tab));
        QVERIFY(proxy);
        // The proxy's key column is mapped through its header to the column's name.
        QCOMPARE(proxy->headerData(proxy->filterKeyColumn(), Qt::Horizontal).toString(), column);
    }

    void filterShowsMatchingRows_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("shownColumn");
        QTest::addColumn<int>("column");
        // Coverage levels are 1, 2 (lists), 3 (ignore), 4 (out of lists) and the empty TOTAL level.
        QTest::newRow("digit hides TOTAL") << 2 << QStringLiteral("1") << TestSupport::texts({ "1" }) << 2;
        // Headwords are stored as found here, in lower case, so the capital "C" matches none of
        // them.
        QTest::newRow("case-sensitive") << 5 << QStringLiteral("Ca") << QStringList() << 1;
        // A match anywhere in the text is enough: "og" finds dog.
        QTest::newRow("anywhere in the text") << 5 << QStringLiteral("og") << TestSupport::texts({ "dog" }) << 1;
    }

    void filterShowsMatchingRows()
    {
        QFETCH(int, tab);
        QFETCH(QString, text);
        QFETCH(QStringList, shownColumn);
        QFETCH(int, column);
        runUpdate();
        const int all = shown(tab)->rowCount();
        filter(tab)->setText(text);
        QCOMPARE(this->column(tab, column), shownColumn);
        filter(tab)->clear();
        // Clearing the filter brings back every row.
        QCOMPARE(shown(tab)->rowCount(), all);
    }

    void unopenableStoreGivesTheCriticalBox()
    {
        // A folder cannot be opened as a database file, so the refresh fails.
        Settings::DB_PATH = m_dir.path(); // a folder
        viewer()->refresh_qt_connection();
        // The six table tabs are removed and only the window's pages stay.
        QCOMPARE(tabs()->count(), kPages);
        QVERIFY(!Dialogs::requests().isEmpty());
        QCOMPARE(Dialogs::requests().last().kind, QStringLiteral("critical"));
        QCOMPARE(Dialogs::requests().last().title, QStringLiteral("QTableView Example - Error!"));
        QVERIFY(Dialogs::requests().last().text.startsWith(QStringLiteral("Database Error: ")));
        // The update button stays visible even though the store failed.
        QVERIFY(viewer()->updateButton()->isVisibleTo(viewer()));
        // Copy and select all have nothing to act on: the clipboard keeps its text.
        QApplication::clipboard()->setText(QStringLiteral("kept"));
        m_window->findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentIndex(1);
        m_window->edit_select_all();
        m_window->edit_copy();
        // With no table tab to act on, select all and copy leave the clipboard as it was.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("kept"));
    }

    void oneFailingBuilderLeavesTheOthersRefreshed()
    {
        // A view where the type builder's scratch table goes makes that builder fail.
        QVERIFY(m_window->connection().exec(QStringLiteral("DROP TABLE IF EXISTS temp_token_counts")).ok());
        // A view with that name stands where the type builder puts its scratch table, so that
        // builder's statement fails.
        const Status view = m_window->connection().exec(QStringLiteral("CREATE VIEW temp_token_counts AS SELECT 1"));
        QVERIFY2(view.ok(), qPrintable(view.error()));
        runUpdate();
        // Exactly one box, a warning, so one builder failing does not stop the update.
        QCOMPARE(Dialogs::requests().size(), 1);
        const Dialogs::Request box = Dialogs::requests().first();
        QCOMPARE(box.kind, QStringLiteral("warning"));
        QVERIFY2(box.text.startsWith(QStringLiteral("Warning (db error): ")), qPrintable(box.text));
        QCOMPARE(tabs()->count(), 6 + kPages);
        // The other builders still ran: input files, headwords and coverage have rows.
        QCOMPARE(column(0, 1).mid(0, 2), TestSupport::texts({ "a", "b" }));
        QVERIFY(shown(5)->rowCount() > 0);
        QVERIFY(shown(2)->rowCount() > 0);
        // Drops the view again, leaving the store as the test found it.
        QVERIFY(m_window->connection().exec(QStringLiteral("DROP VIEW temp_token_counts")).ok());
    }

    void copyActsOnTheCurrentStatisticsTab()
    {
        runUpdate();
        m_window->findChild<QTabWidget *>(QStringLiteral("tabWidget"))->setCurrentIndex(1);
        tabs()->setCurrentIndex(3);
        m_window->findChild<QAction *>(QStringLiteral("actionSelect_All"))->trigger();
        m_window->findChild<QAction *>(QStringLiteral("actionCopy"))->trigger();
        // The copied text is the whole range tab's contents plus one closing newline.
        QCOMPARE(QApplication::clipboard()->text(), viewer()->viewOfTab(3)->getContentsText() + QLatin1Char('\n'));
        // The copy starts with row_id, so the column hidden in the view is still copied.
        QVERIFY(QApplication::clipboard()->text().startsWith(QStringLiteral("row_id\tfile_count\t")));
    }

    void addedPagesStayAfterTheTablesAndExportTheirView()
    {
        // The model is parented to the window, so it lives as long as the page that shows it.
        auto *model = new QStandardItemModel(1, 3, m_window.get());
        model->setHorizontalHeaderLabels(
            { QStringLiteral("row_id"), QStringLiteral("unit"), QStringLiteral("frequency") });
        model->setItem(0, 0, new QStandardItem(QStringLiteral("1")));
        model->setItem(0, 1, new QStandardItem(QStringLiteral("holmes")));
        model->setItem(0, 2, new QStandardItem(QStringLiteral("7")));
        auto *page = new QWidget;
        auto *view = new WidgetViewCopyContents(page);
        view->setModel(model);
        viewer()->addPage(page, QStringLiteral("Extra"), view);
        // The guard becomes null if the page is deleted, which shows whether the update's rebuild
        // kept it.
        const QPointer<QWidget> alive(page);
        QSignalSpy rebuilt(viewer(), &StatsViewer::tablesRebuilt);

        runUpdate();
        QCOMPARE(rebuilt.size(), 1);
        QVERIFY(alive);
        QCOMPARE(tabs()->count(), 7 + kPages);
        // An added page goes after the window's own pages, at 6 + kPages.
        QCOMPARE(tabs()->widget(6 + kPages), page);
        QCOMPARE(tabs()->tabText(6 + kPages), QStringLiteral("Extra"));
        QCOMPARE(viewer()->viewOfTab(6 + kPages), view);
        QCOMPARE(viewer()->viewOfTab(5),
            tabs()->widget(5)->findChild<WidgetViewCopyContents *>(QStringLiteral("tableView")));
        // Past the last tab there is no view, and the result is null.
        QVERIFY(!viewer()->viewOfTab(7 + kPages));

        tabs()->setCurrentIndex(6 + kPages);
        const QString tsv = m_dir.filePath(QStringLiteral("extra.tsv"));
        FileDialog::setNextFileName(tsv);
        // With the added page current, the TSV export writes that page's view.
        m_window->save_stats(QStringLiteral("tsv"));
        QCOMPARE(TestSupport::readLines(tsv).mid(0, 2),
            QStringList({ QStringLiteral("row_id\tunit\tfrequency"), QStringLiteral("1\tholmes\t7") }));
        const QString xlsx = m_dir.filePath(QStringLiteral("all.xlsx"));
        FileDialog::setNextFileName(xlsx);
        m_window->save_stats(QStringLiteral("xlsx"));
        const auto sheets = TestSupport::readWorkbook(xlsx);
        // the six tables, the window's pages, this page and the writer's empty last sheet
        QCOMPARE(sheets.size(), 8 + kPages);
        QCOMPARE(sheets.at(6 + kPages).first, QStringLiteral("Extra"));
        // Cells read back from the workbook carry their kind as a prefix, so the string "holmes"
        // reads "text:holmes".
        QCOMPARE(sheets.at(6 + kPages).second.at(1).first(), QStringLiteral("text:holmes"));
    }

    void tsvExportHoldsTheShownRows()
    {
        runUpdate();
        tabs()->setCurrentIndex(4);
        const int all = shown(4)->rowCount();
        // On the types tab the filter reads the headword column, and the sort is on column 4,
        // freq, highest first.
        filter(4)->setText(QStringLiteral("c"));
        viewer()->viewOfTab(4)->sortByColumn(4, Qt::DescendingOrder);
        const QString path = m_dir.filePath(QStringLiteral("out/types.tsv"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        FileDialog::setNextFileName(path);
        m_window->findChild<QAction *>(QStringLiteral("actionSave_Stats_Table_tsv"))->trigger();
        // The first request is the save dialog and the last is the confirmation. The default name
        // in the dialog is results.tsv.
        const Dialogs::Request dialog = Dialogs::requests().first();
        QCOMPARE(dialog.kind, QStringLiteral("save"));
        QCOMPARE(dialog.title, QStringLiteral("Save statistics table"));
        QVERIFY(dialog.text.endsWith(QStringLiteral("/results.tsv")));
        QCOMPARE(dialog.detail, QStringLiteral("Table Files (*.tsv *.TSV);;All Files (*.*)"));
        QCOMPARE(Dialogs::requests().last().text, QStringLiteral("The table has been saved."));
        const QStringList lines = TestSupport::readLines(path);
        QCOMPARE(lines.first(), QStringLiteral("row_id\ttype\theadword\tlevel\tfreq\trange\tfile_1_freq\tfile_2_freq"));
        // readLines yields one empty entry for the blank line that ends the table and one for the
        // final line end.
        QCOMPARE(lines.size(), 1 + shown(4)->rowCount() + 2); // header, rows, empty line, final line end
        // cat has the highest freq among the filtered rows, so it comes first.
        QCOMPARE(lines.at(1).section(QLatin1Char('\t'), 1, 1), QStringLiteral("cat"));
        QVERIFY(shown(4)->rowCount() < all);
        for (int r = 0; r < shown(4)->rowCount(); ++r)
            QVERIFY(lines.at(r + 1).section(QLatin1Char('\t'), 2, 2).contains(QLatin1Char('c')));
        QVERIFY(!lines.join(QLatin1Char('\n')).contains(QStringLiteral("\tdog\t")));
    }

    // A filter that hides every row leaves the table there: it is saved as
    // its header line, as an empty table is.
    void filterHidingEveryRowSavesTheHeaderLine()
    {
        runUpdate();
        tabs()->setCurrentIndex(4);
        // No headword contains this text, so every row is hidden.
        filter(4)->setText(QStringLiteral("no such word"));
        QCOMPARE(shown(4)->rowCount(), 0);
        const QString path = m_dir.filePath(QStringLiteral("hidden.tsv"));
        FileDialog::setNextFileName(path);
        m_window->findChild<QAction *>(QStringLiteral("actionSave_Stats_Table_tsv"))->trigger();
        QCOMPARE(Dialogs::requests().last().text, QStringLiteral("The table has been saved."));
        QCOMPARE(TestSupport::readLines(path),
            QStringList({ QStringLiteral("row_id\ttype\theadword\tlevel\tfreq\trange\tfile_1_freq\tfile_2_freq"),
                QString(), QString() })); // the header, the empty line that ends a table, the final line end
    }

    // A text handed over by a later start while the update runs is shown once
    // the update has ended; the status then ends with the update's word.
    void textHandedOverDuringAnUpdateEndsWithUpdatedStats()
    {
        // Written after the window opened, so it becomes a target only when handed over.
        const QString later = TestSupport::writeFile(m_dir.path(), QStringLiteral("texts/c.txt"), "A dog sat.");
        QTest::mouseClick(viewer()->updateButton(), Qt::LeftButton);
        QVERIFY(m_window->isStatsUpdateRunning());
        // Handed over while the update still runs, as a later start of the program would do.
        m_window->open_handed_over_paths(m_dir.path(), { later });
        auto *profiler = child<FileProfiler>(m_window.get(), QStringLiteral("fileProfiler"));
        // Waits until the update, the store work and the profiler are all done and the profiler
        // shows the new text.
        QTRY_VERIFY(!m_window->isStatsUpdateRunning() && !m_window->storeWork().isBusy()
            && profiler->shownFile() == later && !profiler->storeBusy());
        QTRY_COMPARE(
            child<QLabel>(m_window.get(), QStringLiteral("labelStatus"))->text(), QStringLiteral("Updated stats"));
        QVERIFY(Dialogs::requests().isEmpty());
    }

    void workbookFollowsEachTab()
    {
        runUpdate();
        // Filters the coverage tab to level 1 before saving, to show the workbook takes each tab's
        // filtered rows.
        filter(2)->setText(QStringLiteral("1"));
        const QString path = m_dir.filePath(QStringLiteral("results.xlsx"));
        FileDialog::setNextFileName(path);
        m_window->save_stats(QStringLiteral("xlsx"));
        QCOMPARE(Dialogs::requests().first().title, QStringLiteral("Save statistics tables"));
        QCOMPARE(Dialogs::requests().first().detail, QStringLiteral("Excel Files (*.xlsx *.XLSX);;All Files (*.*)"));
        QCOMPARE(Dialogs::requests().last().text, QStringLiteral("The tables have been saved."));
        const auto sheets = TestSupport::readWorkbook(path);
        // 6 tables, kPages window pages and the writer's empty last sheet named "Sheet".
        QCOMPARE(sheets.size(), 7 + kPages);
        for (int i = 0; i < 6; ++i)
            QCOMPARE(sheets.at(i).first, statsTables().at(i).tabLabel);
        for (int i = 0; i < kPages; ++i)
            QCOMPARE(sheets.at(6 + i).first, kWindowPages.at(i));
        QCOMPARE(sheets.at(6 + kPages).first, QStringLiteral("Sheet"));
        QVERIFY(sheets.at(6 + kPages).second.isEmpty());
        const QList<QStringList> &coverage = sheets.at(2).second;
        // The sheet starts at list_name: row_id, hidden in the view, is not written to the
        // workbook.
        QCOMPARE(coverage.first().first(), QStringLiteral("text:list_name"));
        QCOMPARE(coverage.first().at(3), QStringLiteral("text:tokens_%"));
        QCOMPARE(coverage.size(), 2); // the filter leaves level 1 alone
        // Column 1 is level, written as a number.
        QCOMPARE(coverage.at(1).at(1), QStringLiteral("number:1"));
        const QList<QStringList> &inputs = sheets.at(0).second;
        // The header, the two texts and TOTAL make four rows.
        QCOMPARE(inputs.size(), 4); // two texts and TOTAL
        QCOMPARE(inputs.at(1).first(), QStringLiteral("text:a"));
        QCOMPARE(inputs.at(3).first(), QStringLiteral("text:TOTAL"));
        // Column 2 is tokens: "The cat sat on the mat. Cat!" gives 7 tokens for a.
        QCOMPARE(inputs.at(1).at(2), QStringLiteral("number:7"));
    }

    void cancelledOrNothingLoadedWritesNothing_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("tsv") << QStringLiteral("tsv");
        QTest::newRow("xlsx") << QStringLiteral("xlsx");
    }

    void cancelledOrNothingLoadedWritesNothing()
    {
        QFETCH(QString, format);
        // Before any update there is no table: nothing is asked.
        m_window->save_stats(format);
        QCOMPARE(Dialogs::requests().size(), 1);
        QCOMPARE(Dialogs::requests().first().text, QStringLiteral("There is no statistics table to save."));
        Dialogs::clearRequests();
        // With the targets closed, saving is refused even though a path was supplied for the
        // dialog.
        m_window->close_all_files(FileKind::Target);
        const QString path = m_dir.filePath(QStringLiteral("never.") + format);
        FileDialog::setNextFileName(path);
        m_window->save_stats(format);
        QCOMPARE(Dialogs::requests().size(), 1);
        QCOMPARE(Dialogs::requests().first().text, QStringLiteral("No user files are loaded."));
        // Nothing is written at the supplied path.
        QVERIFY(!QFile::exists(path));
        // Clears the supplied path so that it cannot answer a later save dialog.
        FileDialog::setNextFileName(QString());
    }

private:
};

// A full application object is needed because the tests create widgets and use the clipboard.
QTEST_MAIN(TestStatsViewer)
#include "test_statsviewer.moc"
