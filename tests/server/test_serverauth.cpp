/*
 * Tests password protection of the server over TLS, along with PasswordGate and WorkGate on their
 * own. initTestCase makes a self-signed certificate with openssl, writes a password file that
 * others can read, and starts one ServerFixture with TLS and that file; the server's single
 * warning about the file's permissions is expected. The remaining tests send requests with Basic
 * credentials or a session cookie, check failure delays, and check admission to the work queue.
 */
#include "PasswordGate.h"
#include "ServerFixture.h"
#include "WorkGate.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <httplib.h>

using namespace tallymere;

namespace
{
// Only the first line of the password file counts as the password.
const char *const kPassword = "class of 2026";

// A self-signed certificate for 127.0.0.1 and its key, made by openssl in
// folder; empty paths when openssl cannot make them.
QPair<QString, QString> selfSignedCertificate(const QString &folder)
{
    const QString cert = folder + QStringLiteral("/cert.pem");
    const QString key = folder + QStringLiteral("/key.pem");
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
        { QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
            QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
            QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
            QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert });
    // A missing openssl, a run longer than 60 s or a nonzero exit all give empty paths, which
    // initTestCase reports.
    if (!openssl.waitForFinished(60'000) || openssl.exitCode() != 0)
        return {};
    return { cert, key };
}

std::string basic(const std::string &password)
{
    // Basic credentials are the base64 of "student:" followed by the password.
    return "Basic " + QByteArray::fromStdString("student:" + password).toBase64().toStdString();
}
} // namespace

class TestServerAuth : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_cert;
    ServerFixture m_server;

    std::unique_ptr<httplib::SSLClient> client() const
    {
        auto client = std::make_unique<httplib::SSLClient>("127.0.0.1", m_server.port());
        // The self-signed certificate serves as its own authority, so verification stays enabled.
        client->set_ca_cert_path(m_cert.toStdString().c_str());
        client->enable_server_certificate_verification(true);
        client->set_read_timeout(60, 0);
        return client;
    }

private Q_SLOTS:
    void initTestCase()
    {
        const auto [cert, key] = selfSignedCertificate(m_dir.path());
        QVERIFY2(!cert.isEmpty(), "openssl could not make a certificate");
        m_cert = cert;
        const QString passwordFile = m_dir.filePath(QStringLiteral("password"));
        QFile file(passwordFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The second line checks that the server reads only the first line.
        file.write(QByteArray(kPassword) + "\nthe second line is no part of it\n");
        file.close();
        // ReadOther leaves the file readable by others, which produces the one chmod 600 warning
        // checked below.
        QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));

        ServerOptions options;
        options.passwordFile = passwordFile;
        options.certFile = cert;
        options.keyFile = key;
        const QString error = m_server.start(options);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(m_server.warnings().size(), 1);
        QVERIFY2(
            m_server.warnings().first().contains(QStringLiteral("chmod 600")), qPrintable(m_server.warnings().first()));
    }

    // Over TLS: the page and the health check for anyone, the API only with
    // the password; a wrong password as no password.
    void basicOverTls_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("authorization");
        QTest::addColumn<int>("status");
        QTest::newRow("page without") << "/" << QString() << 200;
        QTest::newRow("health without") << "/api/health" << QString() << 200;
        QTest::newRow("sets without") << "/api/sets" << QString() << 401;
        QTest::newRow("sets with") << "/api/sets" << QString::fromStdString(basic(kPassword)) << 200;
        QTest::newRow("sets with a wrong one") << "/api/sets" << QString::fromStdString(basic("class of 2025")) << 401;
        QTest::newRow("sets with its second line")
            << "/api/sets" << QString::fromStdString(basic("the second line is no part of it")) << 401;
        // A Bearer scheme carrying the right password is still refused.
        QTest::newRow("not Basic") << "/api/sets" << QStringLiteral("Bearer class of 2026") << 401;
    }
    void basicOverTls()
    {
        QFETCH(QString, path);
        QFETCH(QString, authorization);
        QFETCH(int, status);
        httplib::Headers headers;
        if (!authorization.isEmpty())
            headers.emplace("Authorization", authorization.toStdString());
        const auto result = client()->Get(path.toStdString(), headers);
        QVERIFY(result);
        QCOMPARE(result->status, status);
        // Every 401 here carries the Basic challenge and a JSON body whose code is unauthorized.
        if (status == 401) {
            QCOMPARE(result->get_header_value("WWW-Authenticate"), std::string("Basic realm=\"Tallymere\""));
            QVERIFY(result->body.find("\"code\":\"unauthorized\"") != std::string::npos);
        }
    }

    // The login form's cookie: HttpOnly, SameSite=Strict, Secure under TLS;
    // it opens the API until the logout.
    void sessionCookie()
    {
        auto https = client();
        const auto wrong = https->Post("/api/login", "{\"password\":\"guess\"}", "application/json");
        QVERIFY(wrong);
        QCOMPARE(wrong->status, 401);
        QVERIFY(!wrong->has_header("Set-Cookie"));
        // A failed form login sets no cookie and sends no Basic challenge.
        QVERIFY(!wrong->has_header("WWW-Authenticate"));

        const auto login
            = https->Post("/api/login", std::string("{\"password\":\"") + kPassword + "\"}", "application/json");
        QVERIFY(login);
        QCOMPARE(login->status, 200);
        const QString cookie = QString::fromStdString(login->get_header_value("Set-Cookie"));
        for (const char *attribute : { "HttpOnly", "SameSite=Strict", "Secure", "Path=/" })
            QVERIFY2(cookie.contains(QLatin1String(attribute)), qPrintable(cookie));
        // The text before the first ';' is name=value; the value must be longer than 32
        // characters.
        const std::string session = cookie.section(QLatin1Char(';'), 0, 0).toStdString();
        QVERIFY(session.size() > std::string("tallymere_session=").size() + 32);

        // The session cookie comes after another cookie, so the server must find it among several.
        const httplib::Headers withCookie { { "Cookie", "other=1; " + session } };
        const auto profile = https->Post(
            "/api/profile", withCookie, "{\"texts\":[{\"name\":\"a\",\"text\":\"The cat sat.\"}]}", "application/json");
        QVERIFY(profile);
        QCOMPARE(profile->status, 200);

        // A session value the server never issued is refused.
        const auto forged = https->Get("/api/sets", { { "Cookie", "tallymere_session=" + std::string(64, '0') } });
        QVERIFY(forged);
        QCOMPARE(forged->status, 401);

        const auto logout = https->Post("/api/logout", withCookie, "", "application/json");
        QVERIFY(logout);
        QCOMPARE(logout->status, 200);
        const auto after = https->Get("/api/sets", withCookie);
        QVERIFY(after);
        // After logout, the same cookie is refused, so the session ended on the server side.
        QCOMPARE(after->status, 401);
    }

    // Wrong passwords wait longer each time up to a cap; a right one forgets them.
    void failureDelays()
    {
        PasswordGate gate;
        gate.setPassword(QStringLiteral("secret"));
        const QString client = QStringLiteral("10.0.0.7");
        QList<qint64> delays;
        for (int i = 0; i < 7; ++i)
            delays << gate.failed(client).count();
        // The delays double from 250 ms until they reach the 4000 ms cap: 250, 500, 1000, 2000,
        // 4000, then 4000 again.
        QCOMPARE(delays, (QList<qint64> { 250, 500, 1000, 2000, 4000, 4000, 4000 }));
        // Counts are kept per client address, so another address starts again at 250.
        QCOMPARE(gate.failed(QStringLiteral("10.0.0.8")).count(), 250);
        gate.succeeded(client);
        QCOMPARE(gate.failed(client).count(), 250);
        QVERIFY(gate.matches(QStringLiteral("secret")));
        QVERIFY(!gate.matches(QStringLiteral("secret ")));
        // Matching is exact: a trailing space or an empty string fails.
        QVERIFY(!gate.matches(QString()));
    }

    // Requests beyond the ones at work wait their turn; beyond the queue, or
    // too long, they are turned away.
    void workGate()
    {
        // One request may work and one may wait, for up to 60 s.
        WorkGate gate(1, 1, std::chrono::seconds(60));
        QCOMPARE(gate.enter(), WorkGate::Admission::Granted);
        WorkGate::Admission waited = WorkGate::Admission::QueueFull;
        std::thread waiter([&] { waited = gate.enter(); });
        QTRY_COMPARE(gate.waiting(), 1);
        // With one request working and one waiting, a third is refused at once.
        QCOMPARE(gate.enter(), WorkGate::Admission::QueueFull);
        // Leaving hands the slot to the waiting thread.
        gate.leave();
        waiter.join();
        QCOMPARE(waited, WorkGate::Admission::Granted);
        gate.leave();
        {
            const WorkGate::Turn turn(gate);
            QCOMPARE(turn.admission(), WorkGate::Admission::Granted);
        }
        // This enter is granted, which shows that Turn left the gate when it went out of scope.
        QCOMPARE(gate.enter(), WorkGate::Admission::Granted);

        WorkGate brief(1, 1, std::chrono::milliseconds(20));
        QCOMPARE(brief.enter(), WorkGate::Admission::Granted);
        // The second enter waits for 20 ms, times out, and is then no longer counted as waiting.
        QCOMPARE(brief.enter(), WorkGate::Admission::TimedOut);
        QCOMPARE(brief.waiting(), 0);
    }
};

QTEST_GUILESS_MAIN(TestServerAuth)
#include "test_serverauth.moc"
