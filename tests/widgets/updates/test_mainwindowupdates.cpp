/*
 * Tests a MainWindow's update checks against a LocalHttpsServer that serves a JSON manifest at
 * kStablePath, with Dialogs in answer mode so that every dialog is recorded instead of shown. init
 * gives each test row a fresh server, window and settings state, and points the window at that
 * server with the test certificates; cleanup destroys the window. Each test starts a check in one
 * of three ways: the menu action, helpCheckForUpdates, or checkForUpdatesOnStartup. It then waits
 * in finishCheck until the window drops its UpdateChecker, and compares the recorded dialogs from
 * shown() and the server's requestCount with what the row expects.
 */
#include "config/Updates.h"
#include "config/Version.h"
#include "widgets/mainwindow/MainWindow.h"
#include "widgets/shared/Dialogs.h"

#include <QAction>
#include <QDateTime>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTest>

#include "LocalHttpsServer.h"
#include "WidgetFixture.h"

// Lets LocalHttpsServer::Response be used as a QTest data column and read back with QFETCH.
Q_DECLARE_METATYPE(LocalHttpsServer::Response)

using namespace tallymere;
using WidgetFixture::child;
using namespace std::chrono_literals;

namespace
{
// init points Version::VERSION_CHECK_URL at this path on the local server, so the response a test
// sets here is what every check in that test receives.
const QString kStablePath = QStringLiteral("/software/tallymere/releases/latest_version.json");
// Announces 2.4.0 against the APP_VERSION of 2.3.0 set in init, so a check reports an update;
// kSame announces the running version, so a check reports none.
const QByteArray kNewer
    = "{\"version\":\"2.4.0\",\"platforms\":{\"linux\":{\"build\":1,\"url\":\"https://example.org/t\"}}}";
const QByteArray kSame = "{\"version\":\"2.3.0\",\"platforms\":{\"linux\":{\"build\":1}}}";
} // namespace

// The window's update checks, silent and interactive, against a local HTTPS server.
class TestMainWindowUpdates : public QObject
{
    Q_OBJECT

private:
    // Created once in initTestCase; each init builds the server from its trusted configuration and
    // gives the window its client configuration.
    TestCertificates m_certificates;
    std::unique_ptr<LocalHttpsServer> m_server;
    // Passed to WidgetFixture::configure; m_cache is the update cache folder, and init deletes its
    // update_cache.json so that one test's cached answer cannot reach the next.
    QTemporaryDir m_dir;
    QTemporaryDir m_cache;
    std::unique_ptr<MainWindow> m_window;

    // Waits up to 15 s, above the 5 s request timeout set in init, until the window holds no
    // checker. It then delivers events still pending, so that the dialogs the check posts are
    // recorded before the test reads them.
    void finishCheck()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->updateChecker(), 15000);
        QCoreApplication::processEvents();
    }

    // Renders each recorded request as "title: body", using the detail for the "dialog" kind and
    // the text otherwise; an update dialog for kNewer becomes "Update Available: 2.4.0".
    QStringList shown() const
    {
        QStringList list;
        for (const Dialogs::Request &request : Dialogs::requests())
            list << request.title + QStringLiteral(": ")
                    + (request.kind == QLatin1String("dialog") ? request.detail : request.text);
        return list;
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString error = m_certificates.create();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        WidgetFixture::configure(m_dir);
    }

    void init()
    {
        // Answer mode records requests and answers them, so no test blocks on a modal dialog.
        Dialogs::setAnswerMode(true);
        Dialogs::clearRequests();
        Updates::lastCheckDate.clear();
        Updates::skippedVersion.clear();
        Updates::checkOnStartup = true;
        // Fixes the running version, so kNewer is always newer and kSame always equal.
        Version::APP_VERSION = QStringLiteral("2.3.0");
        QFile::remove(m_cache.filePath(QStringLiteral("update_cache.json")));
        m_server
            = std::make_unique<LocalHttpsServer>(m_certificates.serverConfiguration(TestCertificates::Server::Trusted));
        QVERIFY(m_server->listen());
        Version::VERSION_CHECK_URL = m_server->url(kStablePath);
        m_window = std::make_unique<MainWindow>(WidgetFixture::openStore());
        UpdateCheckOptions options;
        options.cacheFolder = m_cache.path();
        options.host = { Platform::Linux, QStringLiteral("x86_64"), QString() };
        options.sslConfiguration = m_certificates.clientConfiguration();
        options.timeout = 5s;
        m_window->setUpdateCheckOptions(options);
    }

    void cleanup() { m_window.reset(); }

    void interactiveResults_data()
    {
        QTest::addColumn<LocalHttpsServer::Response>("response");
        QTest::addColumn<QString>("skipped");
        QTest::addColumn<bool>("installAnyway");
        QTest::addColumn<QStringList>("messages");
        // The question a hand check asks when the manifest's version equals
        // Updates::skippedVersion.
        const QString skippedNote = QStringLiteral("Skipped Version: Tallymere 2.4.0 is the newest version; you chose "
                                                   "to skip it.\n\nDo you want to see it again, to install it anyway?");
        QTest::newRow("update") << LocalHttpsServer::json(kNewer) << "" << false
                                << QStringList { QStringLiteral("Update Available: 2.4.0") };
        // Left unanswered, the skip question only reports; answering Yes, set through
        // MessageBox::setNextAnswer, also shows the update dialog.
        QTest::newRow("skipped version") << LocalHttpsServer::json(kNewer) << "2.4.0" << false
                                         << QStringList { skippedNote };
        QTest::newRow("skipped version, installed anyway") << LocalHttpsServer::json(
            kNewer) << "2.4.0" << true << QStringList { skippedNote, QStringLiteral("Update Available: 2.4.0") };
        QTest::newRow("no update") << LocalHttpsServer::json(kSame) << "" << false
                                   << QStringList { QStringLiteral("No Updates Available: 2.3.0") };
        // A 500 response; an interactive check reports it as a failure dialog that names the
        // status and reason.
        QTest::newRow("http 500") << LocalHttpsServer::Response { 500, "Internal Server Error", "", {} } << "" << false
                                  << QStringList { QStringLiteral(
                                         "Update Check Failed: Failed to check for updates:\n\n"
                                         "Server error: HTTP 500 - Internal Server Error") };
    }
    void interactiveResults()
    {
        QFETCH(LocalHttpsServer::Response, response);
        QFETCH(QString, skipped);
        QFETCH(bool, installAnyway);
        QFETCH(QStringList, messages);
        m_server->setResponse(kStablePath, response);
        Updates::skippedVersion = skipped;
        if (installAnyway)
            MessageBox::setNextAnswer(QMessageBox::Yes);
        // ISO date strings keep whole seconds only, so the stored stamp can read up to a second
        // before now; starting one second back keeps the comparison from failing on that
        // truncation.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        child<QAction>(m_window.get(), QStringLiteral("actionCheck_For_Updates"))->trigger();
        // Triggering the action stamps lastCheckDate at once, before the check finishes.
        QVERIFY(QDateTime::fromString(Updates::lastCheckDate, Qt::ISODate) >= before);
        auto *progress = m_window->findChild<QProgressDialog *>(QStringLiteral("progressDialogUpdateCheck"));
        QVERIFY(progress);
        QCOMPARE(progress->windowTitle(), QStringLiteral("Update Check"));
        QCOMPARE(progress->labelText(), QStringLiteral("Checking for updates..."));
        finishCheck();
        // Retried because the progress dialog can still exist for a moment after the checker is
        // gone.
        QTRY_VERIFY(!m_window->findChild<QProgressDialog *>(QStringLiteral("progressDialogUpdateCheck")));
        QCOMPARE(shown(), messages);
        QCOMPARE(m_server->requestCount(), 1);
    }

    void silentChecksShowOnlyUpdates_data()
    {
        QTest::addColumn<LocalHttpsServer::Response>("response");
        QTest::addColumn<QString>("skipped");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("update") << LocalHttpsServer::json(kNewer) << ""
                                << QStringList { QStringLiteral("Update Available: 2.4.0") };
        // Silent checks show only an available update: a skipped version, no update and a failure
        // all show nothing.
        QTest::newRow("skipped version") << LocalHttpsServer::json(kNewer) << "2.4.0" << QStringList {};
        QTest::newRow("no update") << LocalHttpsServer::json(kSame) << "" << QStringList {};
        QTest::newRow("failure") << LocalHttpsServer::json("not json") << "" << QStringList {};
    }
    void silentChecksShowOnlyUpdates()
    {
        QFETCH(LocalHttpsServer::Response, response);
        QFETCH(QString, skipped);
        QFETCH(QStringList, messages);
        m_server->setResponse(kStablePath, response);
        Updates::skippedVersion = skipped;
        m_window->checkForUpdatesOnStartup();
        // A silent check opens no progress dialog of any name.
        QVERIFY(!m_window->findChild<QProgressDialog *>());
        finishCheck();
        QCOMPARE(shown(), messages);
    }

    // A check by hand while the start-up check runs joins it: one request, and
    // its result shown once, as a hand check shows it.
    void handCheckJoinsTheRunningCheck_data()
    {
        QTest::addColumn<LocalHttpsServer::Response>("response");
        QTest::addColumn<QString>("message");
        QTest::newRow("update") << LocalHttpsServer::json(kNewer) << "Update Available: 2.4.0";
        QTest::newRow("no update") << LocalHttpsServer::json(kSame) << "No Updates Available: 2.3.0";
        QTest::newRow("failure") << LocalHttpsServer::Response { 500, "Internal Server Error", "", {} }
                                 << "Update Check Failed: Failed to check for updates:\n\n"
                                    "Server error: HTTP 500 - Internal Server Error";
    }
    void handCheckJoinsTheRunningCheck()
    {
        QFETCH(LocalHttpsServer::Response, response);
        QFETCH(QString, message);
        m_server->setResponse(kStablePath, response);
        m_window->checkForUpdatesOnStartup();
        // Kept so the test can prove that the hand trigger reuses this checker rather than
        // starting a second one.
        UpdateChecker *running = m_window->updateChecker();
        QVERIFY(running);
        child<QAction>(m_window.get(), QStringLiteral("actionCheck_For_Updates"))->trigger();
        QCOMPARE(m_window->updateChecker(), running);
        // Joining the silent check still gives the user the progress dialog of a hand check.
        QVERIFY(m_window->findChild<QProgressDialog *>(QStringLiteral("progressDialogUpdateCheck")));
        finishCheck();
        QTRY_VERIFY(!m_window->findChild<QProgressDialog *>(QStringLiteral("progressDialogUpdateCheck")));
        QCOMPARE(shown(), QStringList { message });
        QCOMPARE(m_server->requestCount(), 1);

        // The next check by hand runs a check of its own.
        Dialogs::clearRequests();
        // With the first checker finished, this starts a new request, so requestCount goes from 1
        // to 2.
        m_window->helpCheckForUpdates();
        finishCheck();
        QCOMPARE(shown(), QStringList { message });
        QCOMPARE(m_server->requestCount(), 2);
    }

    void startupCheckRunsOncePerDayAndUsesTheCache()
    {
        m_server->setResponse(kStablePath, LocalHttpsServer::json(kNewer));
        // A check one hour ago fails the once-a-day gate, so the start-up check creates no checker
        // at all.
        Updates::lastCheckDate = QDateTime::currentDateTime().addSecs(-3600).toString(Qt::ISODate);
        QVERIFY(!MainWindow::_should_check_for_updates());
        m_window->checkForUpdatesOnStartup();
        QVERIFY(!m_window->updateChecker());

        Updates::lastCheckDate.clear();
        // Scheduled rather than immediate, so the test waits up to 10 s for the server to see the
        // request.
        m_window->schedule_update_check_on_startup();
        QTRY_VERIFY_WITH_TIMEOUT(m_server->requestCount() == 1, 10000);
        finishCheck();
        QCOMPARE(shown(), QStringList { QStringLiteral("Update Available: 2.4.0") });

        // Within the hour a silent check answers from the cache; one the user asks for does not.
        Dialogs::clearRequests();
        // Clearing the date passes the daily gate again, but the cache written by the last check
        // answers it, so requestCount stays at 1.
        Updates::lastCheckDate.clear();
        m_window->checkForUpdatesOnStartup();
        finishCheck();
        QCOMPARE(m_server->requestCount(), 1);
        QCOMPARE(shown(), QStringList { QStringLiteral("Update Available: 2.4.0") });
        m_window->helpCheckForUpdates();
        finishCheck();
        QCOMPARE(m_server->requestCount(), 2);
    }

    void cacheWarningComesBeforeTheResult()
    {
        m_server->setResponse(kStablePath, LocalHttpsServer::json(kSame));
        // A plain file used as the parent of the cache folder, so the folder cannot be created and
        // saving the cache fails.
        QFile blocker(m_cache.filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        UpdateCheckOptions options;
        options.cacheFolder = blocker.fileName() + QStringLiteral("/cache");
        options.host = { Platform::Linux, QStringLiteral("x86_64"), QString() };
        options.sslConfiguration = m_certificates.clientConfiguration();
        m_window->setUpdateCheckOptions(options);
        m_window->helpCheckForUpdates();
        finishCheck();
        const QStringList messages = shown();
        // The cache warning is recorded first and the check's own result second; the failure to
        // save does not stop the result.
        QCOMPARE(messages.size(), 2);
        QVERIFY2(messages.first().startsWith(QStringLiteral(
                     "Update Check Failed: Failed to check for updates:\n\nWarning: Unable to save update cache: ")),
            qPrintable(messages.first()));
        QCOMPARE(messages.last(), QStringLiteral("No Updates Available: 2.3.0"));
    }
};

QTEST_MAIN(TestMainWindowUpdates)
#include "test_mainwindowupdates.moc"
