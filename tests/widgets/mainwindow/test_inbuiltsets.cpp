/*
 * These tests load built-in level-list sets through the File menu action and check the colours
 * their rows take. The folder name is queued for the item dialog the action opens, and loadSet
 * waits until the panel holds the set's files in the set's order. The tests then turn colouring on
 * and compare the panel's colours and level-colour pairs. A complete CEFR set takes its own six
 * colours, while NGSL, or only part of the CEFR set, takes hue colours. Each test function
 * configures settings under the temporary folder and builds a new window, with dialogs answered
 * from queued values.
 */
#include "config/InBuiltLists.h"
#include "config/Settings.h"
#include "profiling/LevelColorScheme.h"
#include "widgets/coverage/CoverageViewers.h"
#include "widgets/mainwindow/MainWindow.h"
#include "widgets/shared/Dialogs.h"

#include <QAction>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"
#include "WidgetFixture.h"

using namespace tallymere;
using WidgetFixture::child;

// The built-in sets loaded from the File menu, with the colours of their levels.
class TestInBuiltSets : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Built in init after the settings are configured, so the window starts from them; cleanup
    // resets it.
    std::unique_ptr<MainWindow> m_window;

    CoverageViewers *viewers() const
    {
        return child<CoverageViewers>(m_window.get(), QStringLiteral("widgetCoverageViewers"));
    }

    // The lists are loaded asynchronously, so QTRY_COMPARE waits for the count to match. The paths
    // are compared in canonical form because the panel and InBuiltLists may write the same file
    // differently.
    void loadSet(const QString &folderName)
    {
        InputDialog::setNextItem(folderName);
        child<QAction>(m_window.get(), QStringLiteral("actionLoad_InBuilt_RefLists"))->trigger();
        const QStringList lists = InBuiltLists::levelLists(folderName).value();
        QTRY_COMPARE(viewers()->get_file_paths().size(), lists.size());
        for (qsizetype i = 0; i < lists.size(); ++i)
            QCOMPARE(QFileInfo(viewers()->get_file_paths().at(i)).canonicalFilePath(),
                QFileInfo(lists.at(i)).canonicalFilePath());
    }

private Q_SLOTS:
    // Answer mode and the cleared requests must be set before the window exists, so dialogs raised
    // while it is built are answered and recorded.
    void init()
    {
        Dialogs::setAnswerMode(true);
        Dialogs::clearRequests();
        WidgetFixture::configure(m_dir);
        m_window = std::make_unique<MainWindow>(WidgetFixture::openStore());
    }

    void cleanup()
    {
        m_window.reset();
        // Switched off again so dialogs raised after the test, including during teardown, are not
        // answered from the queue.
        Dialogs::setAnswerMode(false);
    }

    // The CEFR set's rows take its six colours in A1 to C2 order, in the panel
    // and in the colours the profiles are drawn with; another set keeps hues.
    void setColours_data()
    {
        QTest::addColumn<QString>("folderName");
        QTest::addColumn<QStringList>("colors");
        QTest::newRow("CEFR") << QStringLiteral("cefrj_1.5_and_octanove_1.0")
                              << QStringList { QStringLiteral("#0b7a8a"), QStringLiteral("#1864ab"),
                                     QStringLiteral("#3f4fc0"), QStringLiteral("#6a3bb5"), QStringLiteral("#7a2488"),
                                     QStringLiteral("#5a1a5e") };
        // The NGSL set keeps hue colours, one per list; only the first four rows are checked.
        QTest::newRow("NGSL") << QStringLiteral("ngsl_1.01")
                              << QStringList { QStringLiteral("#ff6666"), QStringLiteral("#b2ff66"),
                                     QStringLiteral("#66ffff"), QStringLiteral("#b266ff") };
    }

    void setColours()
    {
        QFETCH(QString, folderName);
        QFETCH(QStringList, colors);
        loadSet(folderName);
        viewers()->toggle_colors(true);
        // Only the first entries, one per list of the set, are compared.
        QCOMPARE(viewers()->get_colors().mid(0, colors.size()), colors);
        LevelColorPairs pairs;
        // Level i is paired with the i-th colour, so the profile colours follow the panel's A1 to
        // C2 order.
        for (int level = 0; level < colors.size(); ++level)
            pairs.append({ level, colors.at(level) });
        QCOMPARE(viewers()->get_level_color_pairs().mid(0, colors.size()), pairs);
    }

    // Closing one list of the set leaves lists of the user's choosing: hues.
    void partOfTheSetTakesHues()
    {
        loadSet(QStringLiteral("cefrj_1.5_and_octanove_1.0"));
        // Keeps five of the CEFR set's six lists, in the set's order; reopening them makes them no
        // longer the whole set.
        const QStringList five = viewers()->get_file_paths().mid(0, 5);
        viewers()->close_all_files();
        viewers()->append_files(five);
        viewers()->toggle_colors(true);
        QCOMPARE(viewers()->get_colors().mid(0, 5), LevelColorScheme::hueColors(5));
    }
};

QTEST_MAIN(TestInBuiltSets)
#include "test_inbuiltsets.moc"
