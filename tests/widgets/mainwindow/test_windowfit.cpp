/*
 * Checks that the main window, dialogs and settings pages fit a small laptop screen. Two sizing
 * functions are compared with worked rows, and a shown SettingsWindow is checked for its size and
 * for cut-off children. Before each test, init resets the settings and points the store at the
 * temporary folder.
 */
#include "config/Settings.h"
#include "widgets/coverage/CoverageViewer.h"
#include "widgets/coverage/CoverageViewers.h"
#include "widgets/mainwindow/MainWindow.h"
#include "widgets/settings/SettingsWindow.h"
#include "widgets/shared/Dialogs.h"
#include "widgets/shared/ScreenFit.h"

#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "TestSupport.h"
#include "WidgetFixture.h"

using namespace tallymere;

using WidgetFixture::child;

namespace
{
// The available area of a 1366 x 768 laptop with a 40 px task bar.
const QRect laptop(0, 0, 1366, 728);

// Whether the widget lies wholly inside the visible part of the area.
bool whollyInside(const QWidget *widget, const QWidget *area)
{
    // The widget's rectangle is mapped into the area's coordinates and tested against the area's
    // own rectangle.
    const QRect shown(widget->mapTo(area, QPoint(0, 0)), widget->size());
    return area->rect().contains(shown);
}

} // namespace

class TestWindowFit : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private Q_SLOTS:
    void init()
    {
        Dialogs::setAnswerMode(true);
        Settings::reset_to_defaults();
        Settings::DB_PATH = m_dir.filePath(QStringLiteral("database.db"));
    }

    void fittedGeometry_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QRect>("window");
        // The rows match a four-fifths share of the area, truncated, then centred. For example,
        // 1366 and 728 give 1092 and 582, placed at (1366 − 1092) / 2 = 137 and (728 − 582) / 2 =
        // 73. A minimum height of 640 raises the height, and the window is recentred at (728 −
        // 640) / 2 = 44.
        QTest::newRow("content fits the share") << laptop << QSize(900, 500) << QRect(137, 73, 1092, 582);
        QTest::newRow("content needs more height") << laptop << QSize(900, 640) << QRect(137, 44, 1092, 640);
        // When the content is larger than the area, the window takes the whole available area.
        QTest::newRow("content wider than the screen") << laptop << QSize(1500, 900) << laptop;
        // An offset area moves the result with it. Four-fifths of 1001 is 800, under the minimum
        // of 900, so the width is 900 at 100 + 50 = 150. The height is 400 at 30 + 50 = 80.
        QTest::newRow("offset area") << QRect(100, 30, 1001, 501) << QSize(900, 100) << QRect(150, 80, 900, 400);
    }

    void fittedGeometry()
    {
        QFETCH(QRect, available);
        QFETCH(QSize, minimum);
        QFETCH(QRect, window);
        QCOMPARE(MainWindow::fitted_window_geometry(available, minimum), window);
    }

    void dialogsOpenWithinTheScreen_data()
    {
        QTest::addColumn<QSize>("wanted");
        QTest::addColumn<QSize>("available");
        QTest::addColumn<QSize>("size");
        // The wanted size is cut to the available size in each dimension separately. An empty
        // available size stands for no screen and leaves the wanted size as it is.
        QTest::newRow("fits") << QSize(778, 428) << QSize(1366, 728) << QSize(778, 428);
        QTest::newRow("too tall") << QSize(760, 800) << QSize(1366, 728) << QSize(760, 728);
        QTest::newRow("too large") << QSize(2000, 1200) << QSize(1366, 728) << QSize(1366, 728);
        QTest::newRow("no screen") << QSize(760, 560) << QSize() << QSize(760, 560);
    }

    void dialogsOpenWithinTheScreen()
    {
        QFETCH(QSize, wanted);
        QFETCH(QSize, available);
        QFETCH(QSize, size);
        QCOMPARE(ScreenFit::boundedSize(wanted, QSize(0, 0), available), size);
    }

    void settingsPagesFit_data()
    {
        QTest::addColumn<int>("page");
        // Each row's value is both the list row and the stack index.
        QTest::newRow("Display settings") << 0;
        QTest::newRow("Word settings") << 1;
    }

    void settingsPagesFit()
    {
        QFETCH(int, page);
        SettingsWindow dialog;
        auto *pages = child<QListWidget>(&dialog, QStringLiteral("listWidgetSettings"));
        auto *stack = child<QStackedWidget>(&dialog, QStringLiteral("stackedWidgetSettings"));
        pages->setCurrentRow(page);
        // The stack is set directly as well, so the page shown does not depend on the list's
        // signal.
        stack->setCurrentIndex(page);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The dialog must fit the laptop area whatever screen the test runs on.
        QVERIFY(dialog.width() <= laptop.width() && dialog.height() <= laptop.height());
        // expandedTo leaves the size unchanged only if it already meets the minimum size hint in
        // both dimensions, so no content was squeezed.
        QVERIFY(dialog.size().expandedTo(dialog.minimumSizeHint()) == dialog.size());
        // Hidden children are skipped; each visible child of the current page must lie wholly
        // inside the dialog.
        for (QWidget *widget : stack->currentWidget()->findChildren<QWidget *>()) {
            if (widget->isVisible())
                QVERIFY2(whollyInside(widget, &dialog), qPrintable(widget->objectName() + QStringLiteral(" cut off")));
        }
    }
};

QTEST_MAIN(TestWindowFit)
#include "test_windowfit.moc"
