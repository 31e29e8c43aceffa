/*
 * Runs UpdateChecker against LocalHttpsServer instances on loopback, using certificates that
 * TestCertificates creates once per run. serveOn starts a server and points both check URLs in
 * Version at it. makeChecker builds a checker for a given version, cache setting and timeout.
 * run() starts the checker, waits for it to finish, and returns its signals as "kind:argument"
 * strings that each test compares with the expected sequence. Before every test, init deletes the
 * cache file and starts a fresh trusted server, so no test sees an earlier test's server or cached
 * answer.
 */
#include "config/Version.h"
#include "updates/UpdateCache.h"
#include "updates/UpdateChecker.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "LocalHttpsServer.h"

// Registering Response as a metatype lets answers_data use it as a QTest data column.
Q_DECLARE_METATYPE(LocalHttpsServer::Response)

using namespace tallymere;
using namespace std::chrono_literals;

namespace
{
// JSON written with single quotes, which moc reads more safely than raw strings.
QByteArray json(const char *singleQuoted)
{
    // Every single quote becomes a double quote, so {'version':'2.3.0'} turns into
    // {"version":"2.3.0"}; a value therefore cannot contain an apostrophe.
    return QByteArray(singleQuoted).replace('\'', '"');
}
// serveOn appends these paths to the server's URL for the release and beta check URLs.
const QString kStablePath = QStringLiteral("/software/tallymere/releases/latest_version.json");
const QString kBetaPath = QStringLiteral("/software/tallymere/releases/latest_version_beta.json");
// One minor version above makeChecker's default of 2.3.0, with a linux entry for the Linux host
// that makeChecker sets, so a check against it gives "update:2.4.0".
const QByteArray kNewer
    = json("{'version':'2.4.0','platforms':{'linux':{'build':1,'url':'https://example.org/t.flatpak'}}}");
// The prefix of connection-level failures; tests whose remaining text comes from TLS or the socket
// compare it with startsWith.
const QString kNetworkError = QStringLiteral("failed:Network error: Unable to connect to update server.\n");
} // namespace

// The update check against HTTPS servers of the test's own on 127.0.0.1, with
// certificates made for this run.
class TestUpdateChecker : public QObject
{
    Q_OBJECT

private:
    // Created once in initTestCase; servers and checkers both take their configurations from it.
    TestCertificates m_certificates;
    // serveOn replaces the server, which destroys the previous one.
    std::unique_ptr<LocalHttpsServer> m_server;
    // The folder lives as long as the test object; init removes only the cache file inside it.
    QTemporaryDir m_cache;

    // The beta flag comes from the version string: "2.4.0-beta1" lowercased contains "beta", so it
    // is true, while "2.3.0" gives false; an empty cacheFolder means the shared temporary folder.
    std::unique_ptr<UpdateChecker> makeChecker(const QString &version = QStringLiteral("2.3.0"), bool useCache = false,
        std::chrono::milliseconds timeout = 10s, const QString &cacheFolder = QString())
    {
        const bool beta = version.toLower().contains(QStringLiteral("beta"));
        auto checker = std::make_unique<UpdateChecker>(
            version, beta, cacheFolder.isEmpty() ? m_cache.path() : cacheFolder, timeout, useCache);
        checker->setHost({ Platform::Linux, QStringLiteral("x86_64"), QString() });
        // The client side comes from the same TestCertificates as the servers, so the checker can
        // verify the trusted server.
        checker->setSslConfiguration(m_certificates.clientConfiguration());
        return checker;
    }

    // The signals of one run in the order they arrive, as "kind:argument".
    QStringList run(UpdateChecker &checker, int waitMs = 15000)
    {
        QStringList events;
        // The lambdas append to the local list by reference, so they are disconnected before run
        // returns.
        connect(&checker, &UpdateChecker::updateAvailable, this, [&](const QVariantMap &manifest) {
            events << QStringLiteral("update:") + manifest.value(QStringLiteral("version")).toString();
        });
        connect(&checker, &UpdateChecker::noUpdateAvailable, this,
            [&](const QString &version) { events << QStringLiteral("none:") + version; });
        connect(&checker, &UpdateChecker::checkFailed, this,
            [&](const QString &message) { events << QStringLiteral("failed:") + message; });
        checker.start();
        // qWaitFor keeps the event loop turning while it polls, for up to waitMs; on timeout a
        // single "still running" entry makes the caller's comparison fail visibly.
        if (!QTest::qWaitFor([&] { return checker.isFinished(); }, waitMs))
            return { QStringLiteral("still running") };
        // A signal may still be queued when isFinished turns true, so the list is read only after
        // these events are delivered.
        QCoreApplication::processEvents(); // the queued signals
        // Without this, a later emission would reach lambdas that hold a reference to a list that
        // no longer exists.
        disconnect(&checker, nullptr, this, nullptr);
        return events;
    }

    void serveOn(const QSslConfiguration &configuration)
    {
        m_server = std::make_unique<LocalHttpsServer>(configuration);
        // A failing QVERIFY returns only from serveOn; the calling test goes on but is already
        // marked failed.
        QVERIFY(m_server->listen());
        // Both URLs are redirected, so release and beta checks reach the same server on their own
        // paths.
        Version::VERSION_CHECK_URL = m_server->url(kStablePath);
        Version::VERSION_CHECK_URL_BETA = m_server->url(kBetaPath);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // An empty error text means the certificates were created.
        const QString error = m_certificates.create();
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void init()
    {
        QVERIFY(m_cache.isValid());
        // The cache tests depend on starting with no cache file.
        QFile::remove(m_cache.filePath(QStringLiteral("update_cache.json")));
        serveOn(m_certificates.serverConfiguration(TestCertificates::Server::Trusted));
    }

    void answers_data()
    {
        QTest::addColumn<LocalHttpsServer::Response>("response");
        QTest::addColumn<QString>("event");
        QTest::newRow("update available") << LocalHttpsServer::json(kNewer) << "update:2.4.0";
        QTest::newRow("same version") << LocalHttpsServer::json(json("{'version':'2.3.0','platforms':{'linux':{}}}"))
                                      << "none:2.3.0";
        QTest::newRow("http 500") << LocalHttpsServer::Response { 500, "Internal Server Error", "oops", {} }
                                  << "failed:Server error: HTTP 500 - Internal Server Error";
        QTest::newRow("http 404") << LocalHttpsServer::Response { 404, "Not Found", "", {} }
                                  << "failed:Server error: HTTP 404 - Not Found";
        QTest::newRow("not json") << LocalHttpsServer::json("<html>maintenance</html>")
                                  << "failed:Data error: Invalid response from update server.\n"
                                     "illegal value at offset 1";
        QTest::newRow("no version") << LocalHttpsServer::json(json("{'platforms':{}}"))
                                    << "failed:Invalid version data from server.";
        QTest::newRow("unparsable version") << LocalHttpsServer::json(json("{'version':'soon'}"))
                                            << "failed:Invalid version format: 'soon' is not a version";
        // The body is 1024 * 1024 + 1 = 1048577 spaces before kNewer. Whitespace around JSON still
        // parses, so only the size limit can reject it, and the padding alone already exceeds that
        // limit by one byte.
        QTest::newRow("over 1 MB") << LocalHttpsServer::json(QByteArray(1024 * 1024 + 1, ' ') + kNewer)
                                   << "failed:Data error: Invalid response from update server.\n"
                                      "The response is larger than 1 MB.";
        QTest::newRow("redirect to plain http")
            << LocalHttpsServer::Response { 302, "Found", "", { { "Location", "http://127.0.0.1:9/latest.json" } } }
            << kNetworkError + QStringLiteral("Insecure redirect");
    }
    void answers()
    {
        QFETCH(LocalHttpsServer::Response, response);
        QFETCH(QString, event);
        m_server->setResponse(kStablePath, response);
        auto checker = makeChecker();
        QCOMPARE(run(*checker), QStringList { event });
        // Exactly one request: the checker does not retry, even after errors.
        QCOMPARE(m_server->requestCount(), 1);
        // The User-Agent is "Tallymere/" followed by the checker's version string.
        QCOMPARE(m_server->lastUserAgent(), QByteArray("Tallymere/2.3.0"));
    }

    void betaVersionFetchesTheBetaManifest()
    {
        // Only the beta path has a response, so "update:2.4.0" shows that the beta URL was used.
        m_server->setResponse(kBetaPath, LocalHttpsServer::json(kNewer));
        auto checker = makeChecker(QStringLiteral("2.4.0-beta1"));
        QCOMPARE(run(*checker), QStringList { QStringLiteral("update:2.4.0") });
        QCOMPARE(m_server->lastUserAgent(), QByteArray("Tallymere/2.4.0-beta1"));
    }

    void refusesUntrustedServers_data()
    {
        QTest::addColumn<int>("server");
        QTest::newRow("certificate for another host name") << int(TestCertificates::Server::OtherHostName);
        QTest::newRow("unknown certificate authority") << int(TestCertificates::Server::UnknownAuthority);
    }
    void refusesUntrustedServers()
    {
        // The server kind travels through the data table as an int and is cast back to the enum
        // here.
        QFETCH(int, server);
        serveOn(m_certificates.serverConfiguration(TestCertificates::Server(server)));
        m_server->setResponse(kStablePath, LocalHttpsServer::json(kNewer));
        auto checker = makeChecker();
        const QStringList events = run(*checker);
        QCOMPARE(events.size(), 1);
        QVERIFY2(events.first().startsWith(kNetworkError), qPrintable(events.first()));
        // No request reaches the server, because the TLS handshake fails before any HTTP is sent.
        QCOMPARE(m_server->requestCount(), 0);
    }

    void silentServerTimesOut()
    {
        SilentServer silent;
        QVERIFY(silent.listen());
        Version::VERSION_CHECK_URL = silent.url(kStablePath);
        // The 1500 ms timeout appears as "1.5 seconds" in the expected message.
        auto checker = makeChecker(QStringLiteral("2.3.0"), false, 1500ms);
        int ticks = 0;
        QTimer interface;
        connect(&interface, &QTimer::timeout, this, [&] { ++ticks; });
        // A 100 ms timer ticks on this thread; at least 5 ticks during the wait show that the
        // check did not block the event loop.
        interface.start(100);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(run(*checker, 8000),
            QStringList { kNetworkError + QStringLiteral("The server did not answer within 1.5 seconds.") });
        // 1400 rather than 1500 allows for timer granularity.
        QVERIFY(clock.elapsed() >= 1400);
        QVERIFY2(ticks >= 5, "the calling thread kept running its events while the check waited");
    }

    void plainHttpAddressIsRefused()
    {
        Version::VERSION_CHECK_URL = QStringLiteral("http://127.0.0.1:9") + kStablePath;
        auto checker = makeChecker();
        const QStringList events = run(*checker);
        QCOMPARE(events.size(), 1);
        // Only the prefix is checked, because the checker supplies the reason text.
        QVERIFY(events.first().startsWith(kNetworkError));
    }

    void cacheAnswersSilentChecksOfTheSameKind()
    {
        m_server->setResponse(kStablePath, LocalHttpsServer::json(kNewer));
        m_server->setResponse(
            kBetaPath, LocalHttpsServer::json(json("{'version':'2.4.0-beta2','platforms':{'linux':{}}}")));
        auto first = makeChecker(QStringLiteral("2.3.0"), true);
        // The first silent check fetches from the server and fills the cache; the second is
        // answered from it, so the request count stays at 1.
        QCOMPARE(run(*first), QStringList { QStringLiteral("update:2.4.0") });
        QCOMPARE(m_server->requestCount(), 1);

        auto cached = makeChecker(QStringLiteral("2.3.0"), true);
        QCOMPARE(run(*cached), QStringList { QStringLiteral("update:2.4.0") });
        QCOMPARE(m_server->requestCount(), 1);

        // An interactive check always asks the server, and what it gets replaces the cache.
        m_server->setResponse(
            kStablePath, LocalHttpsServer::json(json("{'version':'2.3.0','platforms':{'linux':{}}}")));
        auto interactive = makeChecker(QStringLiteral("2.3.0"), false);
        QCOMPARE(run(*interactive), QStringList { QStringLiteral("none:2.3.0") });
        QCOMPARE(m_server->requestCount(), 2);
        // The cache is read as a release check would read it, to show that the interactive answer
        // replaced the stored 2.4.0.
        const auto saved = UpdateCache(m_cache.path()).read(false, QDateTime::currentDateTime());
        QVERIFY(saved);
        QCOMPARE(saved->value(QStringLiteral("version")).toString(), QStringLiteral("2.3.0"));

        // A beta check does not take the release check's entry.
        auto beta = makeChecker(QStringLiteral("2.4.0-beta1"), true);
        QCOMPARE(run(*beta), QStringList { QStringLiteral("none:2.4.0-beta1") });
        // The count rises to 3, so the beta check fetched its own manifest rather than reusing the
        // release entry.
        QCOMPARE(m_server->requestCount(), 3);
    }

    void unwritableCacheWarnsThenAnswers()
    {
        m_server->setResponse(kStablePath, LocalHttpsServer::json(kNewer));
        // A plain file named not-a-folder; the cache folder is placed beneath it, so the folder
        // cannot be created.
        QFile blocker(m_cache.filePath(QStringLiteral("not-a-folder")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        auto checker = makeChecker(QStringLiteral("2.3.0"), true, 10s, blocker.fileName() + QStringLiteral("/cache"));
        const QStringList events = run(*checker);
        // The save failure arrives through checkFailed first, and the check still delivers its
        // normal answer afterwards.
        QCOMPARE(events.size(), 2);
        QVERIFY2(events.first().startsWith(QStringLiteral("failed:Warning: Unable to save update cache: ")),
            qPrintable(events.first()));
        QCOMPARE(events.last(), QStringLiteral("update:2.4.0"));
    }
};

QTEST_GUILESS_MAIN(TestUpdateChecker)
#include "test_updatechecker.moc"
