// The "Off-list words" page in the real window: filled after a statistics
// update with the simpler words of each type, its words sent to the extra ignore words in one click (the coverage
// and the statistics follow), and saved as a list file that loads as a list.
#include "config/Settings.h"
#include "lists/LevelListParser.h"
#include "widgets/coverage/CoverageViewer.h"
#include "widgets/files/ListWidgetDragDrop.h"
#include "widgets/goals/OffListPage.h"
#include "widgets/mainwindow/MainWindow.h"
#include "widgets/profiler/FileProfiler.h"
#include "widgets/shared/CopyableTables.h"
#include "widgets/shared/Dialogs.h"
#include "widgets/stats/StatsViewer.h"

#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "MainWindowFixture.h"
#include "TestSupport.h"
#include "WidgetFixture.h"

using namespace tallymere;
using WidgetFixture::child;

class TestOffListPage : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<MainWindow> m_window;

    OffListPage *page() const { return child<OffListPage>(m_window.get(), QStringLiteral("offListPage")); }

    QStringList offListWordsOnPanel() const
    {
        QStringList words;
        for (const auto &[word, count] :
            child<CoverageViewer>(m_window.get(), QStringLiteral("outlist_viewer"))->getContent())
            words << word;
        return words;
    }

    bool idle() const
    {
        MainWindow &w = *m_window;
        return !w.storeWork().isBusy() && w.storeWork().queuedCount() == 0 && !w.isStatsUpdateRunning()
            && !child<FileProfiler>(&w, QStringLiteral("fileProfiler"))->storeBusy();
    }

private Q_SLOTS:
    void init()
    {
        m_window = MainWindowFixture::open(m_dir, [this] {
            // "saw" is a form of "see", whose sense "perceive" is in the second list.
            TestSupport::writeFile(m_dir.path(), QStringLiteral("lists/list2.txt"), "dog\tdogs\nmat\nperceive\n");
            Settings::WORDNET_FOLDER = TestSupport::dataPath(QStringLiteral("wordnet"));
        });
        // "Holmes" after "and" is capitalised within a sentence; "saw" and "and" are not;
        // "Watson" only opens sentences.
        const QString story = TestSupport::writeFile(m_dir.path(), QStringLiteral("texts/story.txt"),
            "The cat sat. Holmes saw the dog and Holmes sat. Watson sat.");
        auto *list = child<ListWidgetDragDrop>(m_window.get(), QStringLiteral("listWidgetTarCorpus"));
        list->add_files({ story });
        list->setCurrentRow(0);
        Q_EMIT list->itemDoubleClicked(list->item(0));
        QTRY_VERIFY_WITH_TIMEOUT(idle(), 30000);
        m_window->update_stats();
        QTRY_VERIFY_WITH_TIMEOUT(idle() && !page()->shownTypes().isEmpty(), 30000);
    }

    void cleanup() { m_window.reset(); }

    void pageFollowsTheTables()
    {
        auto *stats = child<StatsViewer>(m_window.get(), QStringLiteral("statsViewer"));
        const int tab = stats->findChild<QTabWidget *>(QStringLiteral("tabWidgetStats"))->indexOf(page());
        QCOMPARE(stats->findChild<QTabWidget *>(QStringLiteral("tabWidgetStats"))->tabText(tab),
            QStringLiteral("Off-list words"));
        QCOMPARE(stats->viewOfTab(tab), page()->view());
        QCOMPARE(page()->view()->getContents(),
            TestSupport::cells({ { "rank", "type", "freq", "range", "mid_sentence", "capitalised_%", "Simpler words" },
                { "1", "holmes", "2", "1", "1", "100.00", "" }, { "2", "and", "1", "1", "1", "0.00", "" },
                { "3", "saw", "1", "1", "1", "0.00", "perceive (2)" }, { "4", "watson", "1", "1", "0", "", "" } }));
        QVERIFY(page()->view()->isColumnHidden(0));
    }

    // One click takes the selected word out of the off-list share of the
    // panel and of the refreshed table.
    void addToIgnoreWordsRefreshesCoverage()
    {
        QVERIFY(offListWordsOnPanel().contains(QStringLiteral("holmes")));
        page()->view()->selectRow(0);
        QCOMPARE(page()->selectedTypes(), QStringList { QStringLiteral("holmes") });
        child<QPushButton>(page(), QStringLiteral("pushButtonOffListIgnore"))->click();
        QVERIFY(Settings::IGNORE_LIST_EXTRAS.contains(QStringLiteral("holmes")));
        QTRY_VERIFY_WITH_TIMEOUT(idle() && !page()->shownTypes().contains(QStringLiteral("holmes")), 30000);
        QCOMPARE(page()->shownTypes(),
            (QStringList { QStringLiteral("and"), QStringLiteral("saw"), QStringLiteral("watson") }));
        QVERIFY(!offListWordsOnPanel().contains(QStringLiteral("holmes")));
        QVERIFY(offListWordsOnPanel().contains(QStringLiteral("watson")));
    }

    // With nothing selected every shown word is saved, in shown order, and
    // the file loads as a level list.
    void saveAsListWritesALoadableList()
    {
        page()->view()->sortByColumn(1, Qt::AscendingOrder);
        const QString path = m_dir.filePath(QStringLiteral("out/names.txt"));
        QDir().mkpath(QFileInfo(path).path());
        FileDialog::setNextFileName(path);
        child<QPushButton>(page(), QStringLiteral("pushButtonOffListSave"))->click();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QCOMPARE(text.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
            (QStringList {
                QStringLiteral("and"), QStringLiteral("holmes"), QStringLiteral("saw"), QStringLiteral("watson") }));
        const FamilyMap list = LevelListParser::loadLevelList(text, true, {});
        QCOMPARE(list.entries().size(), 4);
        QCOMPARE(list.entries().at(1), (QPair<QString, QString>(QStringLiteral("holmes"), QStringLiteral("holmes"))));
    }
};

QTEST_MAIN(TestOffListPage)
#include "test_offlistpage.moc"
