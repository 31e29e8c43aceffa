/*
 * Tests the "Coverage goals" tab of the main window's statistics viewer and checks it against the
 * command line's goals output. init opens a window on two texts through StatsPageWindow, and
 * cleanup closes it. Each test starts an update and waits on the page's goalsComputed signal
 * before reading the summary label and the table. cliGoals runs the command line on the same texts
 * and splits its TSV file into one block per text, so a block can be compared with the rows the
 * page shows. Changing a combo box or spin box starts a new computation, which the same signal spy
 * counts.
 */
#include "CliRun.h"
#include "config/Settings.h"
#include "widgets/goals/GoalsPage.h"
#include "widgets/goals/GoalsRun.h"
#include "widgets/mainwindow/MainWindow.h"
#include "widgets/profiler/FileProfiler.h"
#include "widgets/shared/CopyableTables.h"
#include "widgets/shared/Dialogs.h"
#include "widgets/stats/StatsViewer.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "StatsPageWindow.h"
#include "TestSupport.h"
#include "WidgetFixture.h"

using namespace tallymere;
using WidgetFixture::child;

// The "Coverage goals" page of the Statistics page in the main window.
// Lists: 1 cat (cats), sat; 2 dog (dogs), mat; ignored: the.
class TestGoalsPage : public QObject
{
    Q_OBJECT

    StatsPageWindow m_page;

    // Each helper looks its widget up again on every call instead of keeping a pointer, so it
    // always refers to the window that init opened.
    GoalsPage *page() const { return child<GoalsPage>(m_page.window(), QStringLiteral("goalsPage")); }
    QString summary() const { return child<QLabel>(page(), QStringLiteral("labelGoalsSummary"))->text(); }
    QComboBox *combo(const QString &name) const { return child<QComboBox>(page(), name); }
    // The first column of the view is the row id, so it is dropped here. Row 0 is the header row,
    // which is why callers compare it with the command line's header.
    QList<QStringList> shownRows() const { return StatsPageWindow::withoutFirstColumn(page()->view()->getContents()); }

    // The blocks of `tallymere-cli goals --out` on the same texts and lists, by
    // text path (TOTAL for the set), and its summary rows.
    QPair<QMap<QString, QList<QStringList>>, QList<QStringList>> cliGoals(int known, const QString &unit)
    {
        // The file goes into the test directory. The command line's stdout, parsed at the end,
        // holds only the summary rows.
        const QString outFile = m_page.dir().filePath(QStringLiteral("cli/goals.tsv"));
        const QString out = m_page.runCli(QStringLiteral("goals"),
            { QStringLiteral("--known"), QString::number(known), QStringLiteral("--unit"), unit,
                QStringLiteral("--out"), outFile });
        // A blank line ends a block. The next line is the block's title, and its second cell names
        // the block: a text's full path, or TOTAL. Every later line up to the next blank, the
        // header included, joins that block. For example, "x TOTAL", "rank type…", "1 and…", ""
        // gives blocks["TOTAL"] a header and one data row.
        QMap<QString, QList<QStringList>> blocks;
        QString label;
        for (const QString &line : TestSupport::readLines(outFile)) {
            const QStringList cells = line.split(QLatin1Char('\t'));
            if (line.isEmpty())
                label.clear();
            else if (label.isEmpty())
                label = cells.value(1);
            else
                blocks[label].append(cells);
        }
        // In each summary row, cell 0 is the label, 1 the tokens, 2 the coverage %, 3 the goal %,
        // 4 the pre-teach count, and 5 the lists needed or a sentence.
        return { blocks, StatsPageWindow::tsvRows(out) };
    }

private Q_SLOTS:
    void init()
    {
        // There are 10 tokens: a.txt has 7 and b.txt has 3. With lists 1–2 and the ignored "the"
        // known, only "on" and "and" stay uncovered, which gives 80 %.
        m_page.open({ { QStringLiteral("a.txt"), "The cat sat on the mat. Cat!" },
            { QStringLiteral("b.txt"), "Dogs and cats" } });
    }

    void cleanup() { m_page.close(); }

    // Before an update, after the tables are reset and after an update without
    // target texts, the page says what to do instead of showing an empty table.
    void promptsUntilThereAreGoals()
    {
        QTabWidget *tabs = m_page.viewer()->findChild<QTabWidget *>(QStringLiteral("tabWidgetStats"));
        // The goals page sits at tab index 6, and the viewer reports the page's own view for that
        // tab.
        QCOMPARE(tabs->tabText(6), QStringLiteral("Coverage goals"));
        QCOMPARE(m_page.viewer()->viewOfTab(6), page()->view());
        QCOMPARE(summary(), QStringLiteral("Update the statistics to compute coverage goals."));
        QVERIFY(!page()->view()->isVisibleTo(page()));
        QVERIFY(!page()->goals());

        // The spy is created before the update starts so it cannot miss the emission. QTRY then
        // polls until the signal arrives.
        QSignalSpy computed(page(), &GoalsPage::goalsComputed);
        m_page.runUpdate();
        QTRY_COMPARE(computed.count(), 1);
        QVERIFY(page()->view()->isVisibleTo(page()));
        // A reset of the tables (as after a change of the lists) drops the goals with them.
        m_page.window()->close_all_files(FileKind::Target);
        // Resetting the view after closing the targets empties the model, not just hides it. The
        // next update then runs with no target texts.
        m_page.viewer()->reset_stats_view();
        QCOMPARE(summary(), QStringLiteral("Update the statistics to compute coverage goals."));
        QVERIFY(!page()->view()->isVisibleTo(page()));
        QCOMPARE(page()->view()->model()->rowCount(), 0);
        m_page.runUpdate();
        QTRY_VERIFY(summary().startsWith(QStringLiteral("There are no target texts")));
        QVERIFY(!page()->view()->isVisibleTo(page()));
        // The case with no targets is reported only in the summary, never in a dialog.
        QVERIFY(Dialogs::requests().isEmpty());
    }

    // The window shows the same pre-teach table and numbers as the command line.
    void matchesTheCommandLine_data()
    {
        QTest::addColumn<int>("known");
        QTest::addColumn<QString>("unit");
        // An empty text compares the whole set, which is the command line's TOTAL block.
        QTest::addColumn<QString>("text"); // empty: the whole set
        QTest::newRow("set, none known, types") << 0 << QStringLiteral("types") << QString();
        QTest::newRow("a, two known, types") << 2 << QStringLiteral("types") << QStringLiteral("a.txt");
        QTest::newRow("set, one known, headwords") << 1 << QStringLiteral("headwords") << QString();
        QTest::newRow("b, none known, headwords") << 0 << QStringLiteral("headwords") << QStringLiteral("b.txt");
    }

    void matchesTheCommandLine()
    {
        QFETCH(int, known);
        QFETCH(QString, unit);
        QFETCH(QString, text);
        // The index equals the number of lists known, as the check on currentText below confirms
        // ("0: none", "2: list2").
        combo(QStringLiteral("comboBoxKnownLists"))->setCurrentIndex(known);
        combo(QStringLiteral("comboBoxGoalUnit"))->setCurrentIndex(unit == QStringLiteral("headwords") ? 1 : 0);
        QSignalSpy computed(page(), &GoalsPage::goalsComputed);
        m_page.runUpdate();
        QTRY_COMPARE(computed.count(), 1);
        QComboBox *scope = combo(QStringLiteral("comboBoxGoalScope"));
        // The scope box offers the whole set plus one entry for each of the two texts.
        QCOMPARE(scope->count(), 3);
        scope->setCurrentIndex(text.isEmpty() ? 0 : scope->findText(text));
        QCOMPARE(combo(QStringLiteral("comboBoxKnownLists"))->currentText(),
            known == 0 ? QStringLiteral("0: none") : QStringLiteral("%1: list%1").arg(known));

        const auto [blocks, cliSummary] = cliGoals(known, unit);
        const QString label
            = text.isEmpty() ? QStringLiteral("TOTAL") : m_page.dir().filePath(QStringLiteral("texts/") + text);
        // A size above one means the header plus at least one data row, so the comparison cannot
        // pass on two empty blocks.
        QVERIFY(blocks.value(label).size() > 1);
        QCOMPARE(shownRows(), blocks.value(label));

        // Each goal's units and lists in the summary are the command line's.
        const QStringList lines = summary().split(QLatin1Char('\n'));
        int goalsSeen = 0;
        for (const QStringList &row : cliSummary) {
            if (row.at(0) != label)
                continue;
            QVERIFY2(lines.at(0).contains(row.at(1) + QStringLiteral(" tokens")), qPrintable(lines.at(0)));
            QVERIFY2(lines.at(0).endsWith(row.at(2) + QStringLiteral(" %")), qPrintable(lines.at(0)));
            const QString line = lines.value(1 + goalsSeen++);
            QVERIFY2(line.startsWith(QStringLiteral("Goal %1 %: ").arg(row.at(3))), qPrintable(line));
            // A pre-teach count of 0 is shown as "already reached" instead of as a number.
            if (row.at(4) == QStringLiteral("0"))
                QVERIFY2(line.contains(QStringLiteral("already reached")), qPrintable(line));
            else
                QVERIFY2(line.contains(QStringLiteral("pre-teach %1 ").arg(row.at(4))), qPrintable(line));
            bool isNumber = false;
            // Cell 5 is either a list count or a sentence. "1" becomes "list 1 known", "2" becomes
            // "lists 1–2 known", and text that is not a number is expected word for word.
            const int lists = row.at(5).toInt(&isNumber);
            const QString expected = !isNumber ? row.at(5)
                : lists == 1                   ? QStringLiteral("list 1 known")
                                               : QStringLiteral("lists 1–%1 known").arg(lists);
            QVERIFY2(line.endsWith(expected), qPrintable(line));
        }
        // Two goals are expected, and the summary has three lines: the scope line plus one per
        // goal.
        QCOMPARE(goalsSeen, 2);
        QCOMPARE(lines.size(), 3);
    }

    // Each control recomputes; the scope follows the text opened in the profiler.
    void controlsRecompute()
    {
        QSignalSpy computed(page(), &GoalsPage::goalsComputed);
        m_page.runUpdate();
        QTRY_COMPARE(computed.count(), 1);
        // The set with lists 1-2 known: 8 of 10 tokens; "and" and "on" (once each) are left, in code point order.
        QCOMPARE(summary(),
            QStringLiteral("Whole set: 10 tokens; coverage with lists 1–2 and ignored words known: 80.00 %\n"
                           "Goal 95 %: pre-teach 2 types; by whole lists: not reached with the loaded lists\n"
                           "Goal 98 %: pre-teach 2 types; by whole lists: not reached with the loaded lists"));
        // mid(1) skips the header row. Columns 1–2 hold the type and its level. "and" comes before
        // "on" because the two are ordered by code point.
        QCOMPARE(shownRows().mid(1).constFirst().mid(1, 2),
            QStringList({ QStringLiteral("and"), QStringLiteral("off-list") }));

        combo(QStringLiteral("comboBoxKnownLists"))->setCurrentIndex(0);
        QTRY_COMPARE(computed.count(), 2);
        // With no lists known, 7 types remain after "the" is ignored: cat, sat, on, mat, dogs,
        // and, cats. "cat" counts 2 (cat, Cat), and together with the 2 ignored "the" that is 4 of
        // 10, or 40.00 %.
        QCOMPARE(shownRows().size(), 1 + 7);
        QCOMPARE(shownRows().at(1),
            QStringList({ QStringLiteral("1"), QStringLiteral("cat"), QStringLiteral("1"), QStringLiteral("list1"),
                QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("40.00") }));

        // Headwords merge cat and cats across both texts.
        combo(QStringLiteral("comboBoxGoalUnit"))->setCurrentIndex(1);
        // The headword "cat" takes cat, Cat and cats: frequency 3 across 2 texts. Adding the 2
        // "the" gives 5 of 10, or 50.00 %.
        QTRY_COMPARE(computed.count(), 3);
        QCOMPARE(shownRows().at(0).at(1), QStringLiteral("headword"));
        QCOMPARE(shownRows().at(1).mid(1),
            QStringList({ QStringLiteral("cat"), QStringLiteral("1"), QStringLiteral("list1"), QStringLiteral("3"),
                QStringLiteral("2"), QStringLiteral("50.00") }));

        child<QDoubleSpinBox>(page(), QStringLiteral("doubleSpinBoxGoal1"))->setValue(50.0);
        // A 50 % goal is met by pre-teaching the single headword "cat", and list 1 alone also
        // reaches it.
        QTRY_COMPARE(computed.count(), 4);
        QCOMPARE(summary().split(QLatin1Char('\n')).at(1),
            QStringLiteral("Goal 50 %: pre-teach 1 headword; by whole lists: reached with list 1 known"));

        Q_EMIT child<FileProfiler>(m_page.window(), QStringLiteral("fileProfiler"))
            ->signalUpdateCoverage(m_page.texts().at(1));
        // The profiler's signal switches the scope at once, so this is checked without waiting.
        // b.txt has 3 tokens.
        QCOMPARE(combo(QStringLiteral("comboBoxGoalScope"))->currentText(), QStringLiteral("b.txt"));
        QVERIFY(summary().startsWith(QStringLiteral("b.txt: 3 tokens;")));
    }

    // "Save Active Stats Table (.tsv)" writes the page's table as shown, row id
    // first, closed by the empty line that ends every saved table.
    void savesThePageTable()
    {
        QSignalSpy computed(page(), &GoalsPage::goalsComputed);
        m_page.runUpdate();
        QTRY_COMPARE(computed.count(), 1);
        m_page.viewer()->findChild<QTabWidget *>(QStringLiteral("tabWidgetStats"))->setCurrentWidget(page());
        const QString header = QStringLiteral("row_id\trank\ttype\tlevel\tlist\tfreq\trange\tcoverage_%");
        // With lists 1–2 known, the set starts at 80 %. Each off-list word adds one token of 10:
        // 90.00 % after "and" and 100.00 % after "on".
        const QString and_ = QStringLiteral("1\t1\tand\toff-list\toff-list\t1\t1\t90.00");
        const QString on = QStringLiteral("2\t2\ton\toff-list\toff-list\t1\t1\t100.00");
        const QString path = m_page.dir().filePath(QStringLiteral("goals.tsv"));
        // This answers the save dialog that the action opens.
        FileDialog::setNextFileName(path);
        m_page.window()->findChild<QAction *>(QStringLiteral("actionSave_Stats_Table_tsv"))->trigger();
        QCOMPARE(Dialogs::requests().last().text, QStringLiteral("The table has been saved."));
        QCOMPARE(TestSupport::readLines(path), QStringList({ header, and_, on, QString(), QString() }));

        // Column 2 of the view is the type, since row_id is column 0. Sorting it descending puts
        // "on" first. Each row keeps its own row id in the saved file.
        page()->view()->sortByColumn(2, Qt::DescendingOrder);
        FileDialog::setNextFileName(path);
        m_page.window()->findChild<QAction *>(QStringLiteral("actionSave_Stats_Table_tsv"))->trigger();
        QCOMPARE(TestSupport::readLines(path), QStringList({ header, on, and_, QString(), QString() }));
    }
};

QTEST_MAIN(TestGoalsPage)
#include "test_goalspage.moc"
