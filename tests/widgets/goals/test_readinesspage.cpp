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

#include "TestSupport.h"
#include "WidgetFixture.h"

using namespace tallymere;
using WidgetFixture::child;

namespace
{
QList<QStringList> withoutFirstColumn(QList<QStringList> rows)
{
    for (QStringList &row : rows)
        row.removeFirst();
    return rows;
}

QList<QStringList> tsvRows(const QString &text)
{
    QList<QStringList> rows;
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        rows << line.split(QLatin1Char('\t'));
    return rows;
}
} // namespace

// The "Readability by level" page of the Statistics page in the main window.
// Lists: 1 cat (cats), sat; 2 dog (dogs), mat; ignored: the.
class TestReadinessPage : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<MainWindow> m_window;
    QStringList m_texts;

    StatsViewer *viewer() const { return child<StatsViewer>(m_window.get(), QStringLiteral("statsViewer")); }
    ReadinessPage *page() const { return child<ReadinessPage>(m_window.get(), QStringLiteral("readinessPage")); }
    QTabWidget *tabs() const { return viewer()->findChild<QTabWidget *>(QStringLiteral("tabWidgetStats")); }
    QList<QStringList> shownRows() const { return withoutFirstColumn(page()->view()->getContents()); }

    void runUpdate()
    {
        QTest::mouseClick(viewer()->updateButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->isStatsUpdateRunning(), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(page()->view()->model()->rowCount(), 3, 30000);
        QTRY_VERIFY(!m_window->storeWork().isBusy());
    }

    // `tallymere-cli readiness` on the same texts and lists, in a store of its own.
    QString cliTable()
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("cli"));
        QString out, err;
        const int status = CliRun::run(
            QStringList { QStringLiteral("readiness"), QStringLiteral("--list"), Settings::LEVEL_LISTS.at(0),
                QStringLiteral("--list"), Settings::LEVEL_LISTS.at(1), QStringLiteral("--ignore-list"),
                Settings::IGNORE_LIST_PATH, QStringLiteral("--store"), m_dir.filePath(QStringLiteral("cli/store.db")) }
                + m_texts,
            &out, &err);
        if (status != 0)
            qFatal("tallymere-cli readiness failed: %s", qPrintable(err));
        return out;
    }

private Q_SLOTS:
    void init()
    {
        Dialogs::setAnswerMode(true);
        Dialogs::clearRequests();
        WidgetFixture::configure(m_dir);
        // a: 20 tokens, 18 of list 1 or ignored (90 %), "dog" of list 2 (95 %),
        //    "zebra" in no list: 95 % at list 2, 98 % beyond the lists.
        // b: "cat" 50 times: 100 % at list 1.
        // c: cat, and three words in no list: 25 %, beyond the lists.
        m_texts = { TestSupport::writeFile(m_dir.path(), QStringLiteral("texts/a.txt"),
                        QByteArray("The cat sat. ").repeated(6) + "Dog, zebra."),
            TestSupport::writeFile(m_dir.path(), QStringLiteral("texts/b.txt"), QByteArray("cat ").repeated(50)),
            TestSupport::writeFile(m_dir.path(), QStringLiteral("texts/c.txt"), "Zebra, lion, tiger, cat.") };
        Settings::TARGET_FILES_PATHS = m_texts;
        m_window = std::make_unique<MainWindow>(WidgetFixture::openStore());
    }

    void cleanup() { m_window.reset(); }

    // The page, its copy and both exports, and the command line give one table.
    void pageIsTheCommandsTable()
    {
        const int tab = tabs()->indexOf(page());
        QCOMPARE(tabs()->tabText(tab), QStringLiteral("Readability by level"));
        QCOMPARE(viewer()->viewOfTab(tab), page()->view());
        runUpdate();

        const QList<QStringList> rows = shownRows();
        QCOMPARE(rows.value(0),
            QStringList({ QStringLiteral("text"), QStringLiteral("tokens"), QStringLiteral("coverage_1_%"),
                QStringLiteral("coverage_2_%"), QStringLiteral("level_95"), QStringLiteral("list_95"),
                QStringLiteral("level_98"), QStringLiteral("list_98"), QStringLiteral("mtld"),
                QStringLiteral("hdd") }));
        const QString beyond = QStringLiteral("beyond the lists");
        QCOMPARE(rows.value(1).mid(0, 8),
            QStringList({ m_texts.at(0), QStringLiteral("20"), QStringLiteral("90.00"), QStringLiteral("95.00"),
                QStringLiteral("2"), QStringLiteral("list2"), beyond, QString() }));
        QCOMPARE(rows.value(2).mid(0, 8),
            QStringList({ m_texts.at(1), QStringLiteral("50"), QStringLiteral("100.00"), QStringLiteral("100.00"),
                QStringLiteral("1"), QStringLiteral("list1"), QStringLiteral("1"), QStringLiteral("list1") }));
        // One word 50 times: MTLD 2 (a factor every two tokens), HD-D 1.
        QCOMPARE(rows.value(2).mid(8), QStringList({ QStringLiteral("2.00"), QStringLiteral("1.00") }));
        QCOMPARE(rows.value(3).mid(0, 8),
            QStringList({ m_texts.at(2), QStringLiteral("4"), QStringLiteral("25.00"), QStringLiteral("25.00"), beyond,
                QString(), beyond, QString() }));
        QVERIFY(page()->view()->isColumnHidden(0));

        // The tab saved as TSV: the row number first, as the tables' row_id.
        tabs()->setCurrentIndex(tab);
        const QString tsv = m_dir.filePath(QStringLiteral("readiness.tsv"));
        FileDialog::setNextFileName(tsv);
        m_window->save_stats(QStringLiteral("tsv"));
        QFile saved(tsv);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QList<QStringList> savedRows = tsvRows(QString::fromUtf8(saved.readAll()));
        QCOMPARE(savedRows.value(0).value(0), QStringLiteral("row_id"));
        QCOMPARE(withoutFirstColumn(savedRows), rows);

        // The workbook's sheet, read back by an independent reader.
        const QString xlsx = m_dir.filePath(QStringLiteral("all.xlsx"));
        FileDialog::setNextFileName(xlsx);
        m_window->save_stats(QStringLiteral("xlsx"));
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
        QCOMPARE(tsvRows(cliTable()), rows);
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
        QCOMPARE(textsShown(), QStringList({ m_texts.at(1), m_texts.at(0), m_texts.at(2) }));
        page()->view()->sortByColumn(level95, Qt::DescendingOrder);
        QCOMPARE(textsShown(), QStringList({ m_texts.at(2), m_texts.at(0), m_texts.at(1) }));

        child<QLineEdit>(page(), QStringLiteral("lineEditFilter"))->setText(QStringLiteral("/b.txt"));
        QCOMPARE(textsShown(), QStringList({ m_texts.at(1) }));

        // A reset of the tables empties the page.
        viewer()->reset_stats_view();
        QCOMPARE(page()->view()->model()->rowCount(), 0);
    }
};

QTEST_MAIN(TestReadinessPage)
#include "test_readinesspage.moc"
