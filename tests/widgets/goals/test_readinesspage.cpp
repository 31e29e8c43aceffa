#include "CliRun.h"
#include "config/Settings.h"
#include "widgets/goals/ReadinessPage.h"
#include "widgets/mainwindow/MainWindow.h"
#include "widgets/shared/CopyableTables.h"
#include "widgets/shared/Dialogs.h"
#include "widgets/stats/StatsViewer.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "StatsPageWindow.h"
#include "TestSupport.h"
#include "WidgetFixture.h"

using namespace tallymere;
using WidgetFixture::child;

// The "Readability by level" page of the Statistics page in the main window.
// Lists: 1 cat (cats), sat; 2 dog (dogs), mat; ignored: the.
class TestReadinessPage : public QObject
{
    Q_OBJECT

    StatsPageWindow m_page;

    ReadinessPage *page() const { return child<ReadinessPage>(m_page.window(), QStringLiteral("readinessPage")); }
    QList<QStringList> shownRows() const { return StatsPageWindow::withoutFirstColumn(page()->view()->getContents()); }

    void runUpdate()
    {
        m_page.runUpdate();
        QTRY_COMPARE_WITH_TIMEOUT(page()->view()->model()->rowCount(), 3, 30000);
    }

    // `tallymere-cli readiness` on the same texts and lists, in a store of its own.
    QString cliTable() { return m_page.runCli(QStringLiteral("readiness")); }

private Q_SLOTS:
    void init()
    {
        // a: 20 tokens, 18 of list 1 or ignored (90 %), "dog" of list 2 (95 %),
        //    "zebra" in no list: 95 % at list 2, 98 % beyond the lists.
        // b: "cat" 50 times: 100 % at list 1.
        // c: cat, and three words in no list: 25 %, beyond the lists.
        m_page.open({ { QStringLiteral("a.txt"), QByteArray("The cat sat. ").repeated(6) + "Dog, zebra." },
            { QStringLiteral("b.txt"), QByteArray("cat ").repeated(50) },
            { QStringLiteral("c.txt"), "Zebra, lion, tiger, cat." } });
    }

    void cleanup() { m_page.close(); }

    // The page, its copy and both exports, and the command line give one table.
    void pageIsTheCommandsTable()
    {
        const int tab = m_page.tabs()->indexOf(page());
        QCOMPARE(m_page.tabs()->tabText(tab), QStringLiteral("Readability by level"));
        QCOMPARE(m_page.viewer()->viewOfTab(tab), page()->view());
        runUpdate();

        const QList<QStringList> rows = shownRows();
        QCOMPARE(rows.value(0),
            QStringList({ QStringLiteral("text"), QStringLiteral("tokens"), QStringLiteral("coverage_1_%"),
                QStringLiteral("coverage_2_%"), QStringLiteral("level_95"), QStringLiteral("list_95"),
                QStringLiteral("level_98"), QStringLiteral("list_98"), QStringLiteral("mtld"),
                QStringLiteral("hdd") }));
        const QString beyond = QStringLiteral("beyond the lists");
        QCOMPARE(rows.value(1).mid(0, 8),
            QStringList({ m_page.texts().at(0), QStringLiteral("20"), QStringLiteral("90.00"), QStringLiteral("95.00"),
                QStringLiteral("2"), QStringLiteral("list2"), beyond, QString() }));
        QCOMPARE(rows.value(2).mid(0, 8),
            QStringList(
                { m_page.texts().at(1), QStringLiteral("50"), QStringLiteral("100.00"), QStringLiteral("100.00"),
                    QStringLiteral("1"), QStringLiteral("list1"), QStringLiteral("1"), QStringLiteral("list1") }));
        // One word 50 times: MTLD 2 (a factor every two tokens), HD-D 1.
        QCOMPARE(rows.value(2).mid(8), QStringList({ QStringLiteral("2.00"), QStringLiteral("1.00") }));
        QCOMPARE(rows.value(3).mid(0, 8),
            QStringList({ m_page.texts().at(2), QStringLiteral("4"), QStringLiteral("25.00"), QStringLiteral("25.00"),
                beyond, QString(), beyond, QString() }));
        QVERIFY(page()->view()->isColumnHidden(0));

        // The tab saved as TSV: the row number first, as the tables' row_id.
        m_page.tabs()->setCurrentIndex(tab);
        const QString tsv = m_page.dir().filePath(QStringLiteral("readiness.tsv"));
        FileDialog::setNextFileName(tsv);
        m_page.window()->save_stats(QStringLiteral("tsv"));
        QFile saved(tsv);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QList<QStringList> savedRows = StatsPageWindow::tsvRows(QString::fromUtf8(saved.readAll()));
        QCOMPARE(savedRows.value(0).value(0), QStringLiteral("row_id"));
        QCOMPARE(StatsPageWindow::withoutFirstColumn(savedRows), rows);

        // The workbook's sheet, read back by an independent reader.
        const QString xlsx = m_page.dir().filePath(QStringLiteral("all.xlsx"));
        FileDialog::setNextFileName(xlsx);
        m_page.window()->save_stats(QStringLiteral("xlsx"));
        QList<QStringList> sheet;
        for (const TestSupport::Sheet &found : TestSupport::readWorkbook(xlsx)) {
            if (found.first == QStringLiteral("Readability by level"))
                sheet = found.second;
        }
        QCOMPARE(sheet.size(), rows.size());
        for (int r = 0; r < rows.size(); ++r) {
            QCOMPARE(sheet.at(r).size(), rows.at(r).size());
            for (int c = 0; c < rows.at(r).size(); ++c) {
                const QString &cell = rows.at(r).at(c);
                bool number = false;
                const double value = cell.toDouble(&number);
                const QString expected = cell.isEmpty() ? QStringLiteral("empty:")
                    : number                            ? QStringLiteral("number:") + QString::number(value)
                                                        : QStringLiteral("text:") + cell;
                QCOMPARE(sheet.at(r).at(c), expected);
            }
        }

        // The command line, byte for byte the rows shown.
        QCOMPARE(StatsPageWindow::tsvRows(cliTable()), rows);
    }

    // Sorting puts "beyond the lists" after every list; the filter matches the text.
    void sortsAndFilters()
    {
        runUpdate();
        const int level95 = 5; // row_id, text, tokens, two coverages
        page()->view()->sortByColumn(level95, Qt::AscendingOrder);
        const auto textsShown = [this] {
            QStringList shown;
            for (const QStringList &row : shownRows().mid(1))
                shown << row.first();
            return shown;
        };
        QCOMPARE(textsShown(), QStringList({ m_page.texts().at(1), m_page.texts().at(0), m_page.texts().at(2) }));
        page()->view()->sortByColumn(level95, Qt::DescendingOrder);
        QCOMPARE(textsShown(), QStringList({ m_page.texts().at(2), m_page.texts().at(0), m_page.texts().at(1) }));

        child<QLineEdit>(page(), QStringLiteral("lineEditFilter"))->setText(QStringLiteral("/b.txt"));
        QCOMPARE(textsShown(), QStringList({ m_page.texts().at(1) }));

        // A reset of the tables empties the page.
        m_page.viewer()->reset_stats_view();
        QCOMPARE(page()->view()->model()->rowCount(), 0);
    }
};

QTEST_MAIN(TestReadinessPage)
#include "test_readinesspage.moc"
