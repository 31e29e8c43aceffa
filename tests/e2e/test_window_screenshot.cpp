#include "config/Settings.h"
#include "coverage/CoverageViewer.h"
#include "coverage/CoverageViewers.h"
#include "files/ListWidgetDragDrop.h"
#include "mainwindow/ApplicationFont.h"
#include "mainwindow/MainWindow.h"
#include "profiler/FileProfiler.h"
#include "profiler/TextEditor.h"
#include "shared/Dialogs.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTextEdit>

#include "TestSupport.h"
#include "WidgetFixture.h"

using namespace tallymere;

using WidgetFixture::child;

// The real window on a real (virtual) display: a teacher's first journey,
// saved as a picture in the build folder.
class TestWindowScreenshot : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void profileARealText()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        Dialogs::setAnswerMode(true);
        Settings::reset_to_defaults();
        ApplicationFont::_build_application_font(*qApp, currentPlatform());
        auto store = MainWindow::open_store();
        QVERIFY2(store.ok(), qPrintable(store.error()));
        MainWindow window(std::move(store).value());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const QString text = TestSupport::dataPath(QStringLiteral("texts/gilman_yellow_wallpaper_pg1952.txt"));
        child<ListWidgetDragDrop>(&window, QStringLiteral("listWidgetTarCorpus"))->add_files({ text });
        child<ListWidgetDragDrop>(&window, QStringLiteral("listWidgetTarCorpus"))->setCurrentRow(0);
        Q_EMIT child<ListWidgetDragDrop>(&window, QStringLiteral("listWidgetTarCorpus"))
            ->itemDoubleClicked(child<ListWidgetDragDrop>(&window, QStringLiteral("listWidgetTarCorpus"))->item(0));
        QTRY_VERIFY_WITH_TIMEOUT(
            !child<FileProfiler>(&window, QStringLiteral("fileProfiler"))->isProfilePending(), 60000);
        child<QRadioButton>(&window, QStringLiteral("radioButtonInLists"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(
            !child<FileProfiler>(&window, QStringLiteral("fileProfiler"))->isProfilePending(), 60000);
        QVERIFY(Dialogs::requests().isEmpty());
        QVERIFY(child<QTextEdit>(&window, QStringLiteral("textEdit"))
                    ->toPlainText()
                    .contains(QStringLiteral("John is a physician")));
        QVERIFY(child<CoverageViewer>(&window, QStringLiteral("total_viewer"))->getValue() > 50);
        QCOMPARE(child<QLabel>(&window, QStringLiteral("labelStatus"))->text(), QStringLiteral("Loaded file profile"));

        QTest::qWait(200);
        const QString picture = QStringLiteral(TALLYMERE_BUILD_DIR) + QStringLiteral("/main_window.png");
        QVERIFY(window.grab().save(picture));
        qInfo("screenshot: %s", qPrintable(picture));
    }
};

QTEST_MAIN(TestWindowScreenshot)
#include "test_window_screenshot.moc"
