#include "config/Settings.h"
#include "widgets/coverage/CoverageViewer.h"
#include "widgets/coverage/CoverageViewers.h"
#include "widgets/mainwindow/MainWindow.h"
#include "widgets/shared/Dialogs.h"
#include "widgets/shared/ElideLabel.h"

#include <QGuiApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "TestSupport.h"
#include "WidgetFit.h"
#include "WidgetFixture.h"

using namespace tallymere;

using WidgetFit::coverageRowsCutOff;
using WidgetFit::liveRows;
using WidgetFixture::child;

namespace
{
// The available area of a screen, in the window's own (scaled) pixels, less a
// 40 px task bar along the bottom.
QRect availableArea(const QSize &screen, qreal scale)
{
    const QSize logical = (QSizeF(screen) / scale).toSize();
    return QRect(QPoint(0, 0), logical - QSize(0, 40));
}

QStringList rowNames(const CoverageViewers *panel)
{
    QStringList names;
    for (const CoverageViewer *row : liveRows(panel))
        names << row->objectName();
    names.sort();
    return names;
}

// The rows' names shown cut short.
QStringList elidedNames(const CoverageViewers *panel)
{
    QStringList names;
    for (const CoverageViewer *row : liveRows(panel)) {
        auto *name = row->findChild<ElideLabel *>(QStringLiteral("checkBoxText"));
        name->repaint();
        if (name->shownText() != name->fullText())
            names << name->fullText();
    }
    return names;
}

} // namespace

// The coverage panel on the screens people use: every row whole, with no
// scroll bar, when the window opens and when the lists change.
class TestCoverageFit : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<MainWindow> m_window;

    // The window on a screen of the size and scale, as it starts there.
    MainWindow &openOn(const QSize &screen, qreal scale)
    {
        m_window = std::make_unique<MainWindow>(WidgetFixture::openStore());
        m_window->fit_main_window(availableArea(screen, scale));
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            qFatal("the window was not shown");
        return *m_window;
    }

    CoverageViewers *panel() const
    {
        return child<CoverageViewers>(m_window.get(), QStringLiteral("widgetCoverageViewers"));
    }

    static void screens()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<qreal>("scale");
        QTest::newRow("1366 x 768") << QSize(1366, 768) << 1.0;
        QTest::newRow("2732 x 1536 at 200 %") << QSize(2732, 1536) << 2.0;
    }

    // Scales are set for the whole process: each run takes the rows of its own.
    static bool runsAt(qreal scale) { return qFuzzyCompare(qGuiApp->devicePixelRatio(), scale); }

private Q_SLOTS:
    void init()
    {
        Dialogs::setAnswerMode(true);
        Dialogs::clearRequests();
        Settings::reset_to_defaults();
        Settings::DB_PATH = m_dir.filePath(QStringLiteral("database.db"));
    }

    void cleanup() { m_window.reset(); }

    void rowsWholeOnOpening_data() { screens(); }

    void rowsWholeOnOpening()
    {
        QFETCH(QSize, screen);
        QFETCH(qreal, scale);
        if (!runsAt(scale))
            QSKIP("this run has another scale (the test runs once more with QT_SCALE_FACTOR=2)");
        MainWindow &window = openOn(screen, scale);
        QCOMPARE(window.devicePixelRatio(), scale);
        QVERIFY(availableArea(screen, scale).contains(window.geometry()));
        QCOMPARE(rowNames(panel()),
            QStringList({ QStringLiteral("ignore_viewer"), QStringLiteral("outlist_viewer"),
                QStringLiteral("reflist_viewer_0"), QStringLiteral("reflist_viewer_1"),
                QStringLiteral("reflist_viewer_2"), QStringLiteral("total_viewer") }));
        QCOMPARE(coverageRowsCutOff(panel()), QString());
        QCOMPARE(elidedNames(panel()), QStringList());

        // The same look finds the rows cut off in the plain 30 : 70 share of a
        // window at 0.8 of the screen, with no room kept for them.
        panel()->findChild<QScrollArea *>()->setMinimumSize(0, 0);
        window.setMinimumSize(0, 0);
        window.setGeometry(MainWindow::main_window_geometry(availableArea(screen, scale)));
        child<QSplitter>(&window, QStringLiteral("splitterMain"))->setSizes({ 30, 70 });
        child<QSplitter>(&window, QStringLiteral("splitterLeft"))->setSizes({ 200, 200 });
        QTRY_VERIFY(!coverageRowsCutOff(panel()).isEmpty());
    }

    void rowsWholeWhenListsChange_data()
    {
        QTest::addColumn<int>("lists");
        QTest::addColumn<int>("nameLength");
        QTest::addColumn<bool>("elided");
        QTest::newRow("one list") << 1 << 8 << false;
        QTest::newRow("six lists") << 6 << 8 << false;
        QTest::newRow("six lists with long names") << 6 << 120 << true;
    }

    void rowsWholeWhenListsChange()
    {
        QFETCH(int, lists);
        QFETCH(int, nameLength);
        QFETCH(bool, elided);
        // A laptop screen at the run's scale.
        const qreal scale = qGuiApp->devicePixelRatio();
        const QSize screen = QSize(1366, 768) * scale;
        MainWindow &window = openOn(screen, scale);
        const QRect before = window.geometry();

        QTemporaryDir folder;
        QStringList paths;
        for (int k = 0; k < lists; ++k) {
            const QString name = QStringLiteral("%1_").arg(k + 1) + QString(nameLength, QLatin1Char('w'));
            paths << TestSupport::writeFile(
                folder.path(), name + QStringLiteral(".txt"), QStringLiteral("word%1\twords%1\n").arg(k).toUtf8());
        }
        panel()->close_all_files();
        panel()->append_files(paths);
        QCOMPARE(panel()->get_number_of_ref_lists(), lists);
        QVERIFY(Dialogs::requests().isEmpty());

        QTRY_COMPARE(coverageRowsCutOff(panel()), QString());
        QCOMPARE(int(liveRows(panel()).size()), lists + 3);
        // New rows show at once and are laid out at the next turn of the event loop.
        QTRY_COMPARE(elidedNames(panel()).size(), elided ? lists : 0);
        // Long names are elided in their rows rather than widening the window.
        QCOMPARE(window.geometry().width(), before.width());
        QVERIFY(availableArea(screen, scale).contains(window.geometry()));
    }
};

QTEST_MAIN(TestCoverageFit)
#include "test_coveragefit.moc"
