/*
 * Runs the built server executable as a child process and checks it only from outside. Bad
 * arguments must make it exit with status 2 and a prefixed message on stderr. A loopback start
 * must print an address where curl fetches the page and the profile API. A wildcard listen must
 * warn about missing TLS. Under root, a client in a separate network namespace must reach a TLS
 * server with the password. startServer reads stdout until the address line appears, run wraps
 * curl, ip and openssl with a timeout, and stop sends SIGTERM and checks for a clean exit.
 */
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

// The real tallymere-server: its arguments, its printed address, its stop on
// SIGTERM, and a client on another machine of the network (a network
// namespace made by the test) reaching it over TLS with the class password.
class TestServerProcess : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // The path comes from a macro that the build must define; the test never searches PATH for the
    // server.
    static QString serverPath() { return QStringLiteral(TALLYMERE_SERVER_PATH); }

    // Starts the server; the address it prints, empty when it prints none.
    static QString startServer(QProcess &server, const QStringList &arguments)
    {
        server.start(serverPath(), arguments);
        // A server that cannot be started gives an empty address, and every caller checks that
        // address with QVERIFY.
        if (!server.waitForStarted(10'000))
            return {};
        const QRegularExpression address(QStringLiteral("Open (https?://\\S+/) in a browser"));
        // Output builds up across reads because the line may arrive in pieces. The whole buffer is
        // matched again after each read, so the address is found once its line is complete.
        QByteArray printed;
        // The loop ends when the server exits or prints nothing for 120 s. The function then
        // returns empty.
        while (server.state() == QProcess::Running && server.waitForReadyRead(120'000)) {
            printed += server.readAllStandardOutput();
            const QRegularExpressionMatch match = address.match(QString::fromUtf8(printed));
            if (match.hasMatch())
                return match.captured(1);
        }
        return {};
    }

    // Returns the program's exit code. It returns -1 on a timeout, on a failed start or on a
    // crash. Only stdout is captured; stderr is never read.
    static int run(const QString &program, const QStringList &arguments, QByteArray *output = nullptr)
    {
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished(120'000))
            return -1;
        if (output)
            *output = process.readAllStandardOutput();
        // A process killed by a signal has no meaningful exit code, so an abnormal exit maps to -1
        // rather than to whatever exitCode reports.
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    static void stop(QProcess &server)
    {
        // On Unix, terminate sends SIGTERM. The server must handle it and exit with status 0
        // within 30 s.
        server.terminate();
        // QVERIFY and QCOMPARE inside this helper return only from stop, so a failure is recorded
        // but the calling test carries on to its own end.
        QVERIFY(server.waitForFinished(30'000));
        QCOMPARE(server.exitStatus(), QProcess::NormalExit);
        QCOMPARE(server.exitCode(), 0);
    }

private Q_SLOTS:
    // Each row pairs arguments with the text expected after the program-name prefix on stderr.
    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("no port") << QStringList { QStringLiteral("--listen"), QStringLiteral("127.0.0.1") }
                                 << "--listen takes ADDR:PORT";
        // A host name is refused even with a valid port; only a numeric address passes.
        QTest::newRow("a name") << QStringList { QStringLiteral("--listen"), QStringLiteral("school.example:80") }
                                << "--listen takes ADDR:PORT";
        // 70000 is above the largest TCP port, 65535.
        QTest::newRow("port too large") << QStringList { QStringLiteral("--listen"), QStringLiteral("127.0.0.1:70000") }
                                        << "--listen takes ADDR:PORT";
        // --cert given without --key.
        QTest::newRow("cert alone") << QStringList { QStringLiteral("--cert"), QStringLiteral("c.pem") }
                                    << "--cert and --key go together";
        // 0 is just below the allowed range of 1 to 1024.
        QTest::newRow("limit out of range") << QStringList { QStringLiteral("--max-body-mb"), QStringLiteral("0") }
                                            << "--max-body-mb takes a number from 1 to 1024";
        QTest::newRow("argument") << QStringList { QStringLiteral("essay.txt") } << "unexpected argument 'essay.txt'";
    }
    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QProcess server;
        server.start(serverPath(), arguments);
        // No server should start here; the process must exit by itself.
        QVERIFY(server.waitForFinished(60'000));
        QCOMPARE(server.exitCode(), 2);
        const QString error = QString::fromUtf8(server.readAllStandardError());
        // startsWith lets the message go on with more detail after the expected text.
        QVERIFY2(error.startsWith(QStringLiteral("tallymere-server: ") + message), qPrintable(error));
    }

    // Started as the guide says: it prints the address, serves the page and
    // the API there, and ends cleanly on SIGTERM.
    void servesAndStops()
    {
        QProcess server;
        // Port 0 makes the system pick a free port, so the printed address is the only way to
        // learn it.
        const QString url = startServer(server, { QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0") });
        QVERIFY2(url.startsWith(QStringLiteral("http://127.0.0.1:")), qPrintable(url));
        QByteArray page;
        // With -f, curl exits nonzero on an HTTP error status, so an exit code of 0 means a
        // successful response. -s hides the progress output.
        QCOMPARE(run(QStringLiteral("curl"), { QStringLiteral("-sf"), url }, &page), 0);
        QVERIFY(page.contains("<script src=\"/tallymere.js\""));
        QByteArray answer;
        QCOMPARE(
            run(QStringLiteral("curl"),
                { QStringLiteral("-sf"), QStringLiteral("-H"), QStringLiteral("Content-Type: application/json"),
                    QStringLiteral("-d"), QStringLiteral("{\"texts\":[{\"name\":\"a.txt\",\"text\":\"The cat.\"}]}"),
                    url + QStringLiteral("api/profile") },
                &answer),
            0);
        // The default set, GSL, has "cat" in its second list.
        QVERIFY2(answer.contains("[\"cat\",2]"), answer.constData());
        stop(server);
    }

    // Listening beyond this machine without TLS warns before it serves.
    void plainBeyondLoopbackWarns()
    {
        QProcess server;
        const QString url = startServer(server, { QStringLiteral("--listen"), QStringLiteral("0.0.0.0:0") });
        QVERIFY(!url.isEmpty());
        // stderr is read once, just after the address appears on stdout. The warning must
        // therefore be written before the address line, or this read misses it.
        const QString error = QString::fromUtf8(server.readAllStandardError());
        QVERIFY2(error.contains(QStringLiteral("warning: listening on 0.0.0.0 without TLS")), qPrintable(error));
        stop(server);
    }

    // A second machine of the school's network, made as a network namespace
    // joined to this one by a veth pair: over TLS, the class password gets
    // the profile, no password gets 401.
    void clientInAnotherNetworkNamespace()
    {
        if (geteuid() != 0)
            QSKIP("making a network namespace needs root; this run is not root");
        // The process id goes into every name so concurrent runs on one host do not collide.
        // Taking it modulo 100000 keeps names like "tmsrv12345" and "tmh12345" short.
        const QString suffix = QString::number(getpid() % 100000);
        const QString ns = QStringLiteral("tmsrv") + suffix;
        const QString hostSide = QStringLiteral("tmh") + suffix;
        const QString nsSide = QStringLiteral("tmn") + suffix;
        const QString octet = QString::number(getpid() % 250 + 1);
        const QString hostAddress = QStringLiteral("10.213.%1.1").arg(octet);
        const QString nsAddress = QStringLiteral("10.213.%1.2").arg(octet);
        const QString ip = QStringLiteral("ip");
        // This first call doubles as a probe. Without the needed rights, the test is skipped
        // rather than failed.
        if (run(ip, { QStringLiteral("netns"), QStringLiteral("add"), ns }) != 0)
            QSKIP("'ip netns add' is not permitted here (a container without the right, or no iproute2)");
        // The guard is created only once the namespace exists, and it runs on every later exit,
        // including QSKIP and a failed QCOMPARE. Deleting either end of a veth pair removes both
        // ends, so the second call may find nothing left; its result is ignored.
        const auto removeNamespace = qScopeGuard([&] {
            run(ip, { QStringLiteral("netns"), QStringLiteral("delete"), ns });
            run(ip, { QStringLiteral("link"), QStringLiteral("delete"), hostSide });
        });
        // Order matters. The pair must exist before one end moves into the namespace. After the
        // move, that end is visible only inside the namespace, so its address and state are set
        // through "netns exec".
        const QList<QStringList> setUp {
            { QStringLiteral("link"), QStringLiteral("add"), hostSide, QStringLiteral("type"), QStringLiteral("veth"),
                QStringLiteral("peer"), QStringLiteral("name"), nsSide },
            { QStringLiteral("link"), QStringLiteral("set"), nsSide, QStringLiteral("netns"), ns },
            { QStringLiteral("addr"), QStringLiteral("add"), hostAddress + QStringLiteral("/30"), QStringLiteral("dev"),
                hostSide },
            { QStringLiteral("link"), QStringLiteral("set"), hostSide, QStringLiteral("up") },
            { QStringLiteral("netns"), QStringLiteral("exec"), ns, ip, QStringLiteral("addr"), QStringLiteral("add"),
                nsAddress + QStringLiteral("/30"), QStringLiteral("dev"), nsSide },
            { QStringLiteral("netns"), QStringLiteral("exec"), ns, ip, QStringLiteral("link"), QStringLiteral("set"),
                nsSide, QStringLiteral("up") },
        };
        // Any failing step skips the test and names the ip command that failed.
        for (const QStringList &step : setUp) {
            if (run(ip, step) != 0)
                QSKIP(qPrintable(QStringLiteral("cannot set up the network namespace: ip %1 failed")
                                     .arg(step.join(QLatin1Char(' ')))));
        }

        const QString cert = m_dir.filePath(QStringLiteral("cert.pem"));
        const QString key = m_dir.filePath(QStringLiteral("key.pem"));
        // Creates a self-signed certificate whose subject and IP subjectAltName are the host
        // address, so curl with --cacert can verify the server by that IP. -nodes leaves the key
        // unencrypted so the server can read it without a passphrase.
        QCOMPARE(run(QStringLiteral("openssl"),
                     { QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                         QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                         QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=") + hostAddress,
                         QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:") + hostAddress,
                         QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert }),
            0);
        const QString passwordFile = m_dir.filePath(QStringLiteral("password"));
        QFile file(passwordFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file ends with a newline, yet the test expects the password without it to succeed.
        file.write("room 12 reads\n");
        file.close();
        // Restricts the file to owner read and write.
        QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));

        QProcess server;
        const QString url = startServer(server,
            { QStringLiteral("--listen"), hostAddress + QStringLiteral(":0"), QStringLiteral("--cert"), cert,
                QStringLiteral("--key"), key, QStringLiteral("--password-file"), passwordFile });
        // Given a certificate and key, the printed address must use https on the host side of the
        // pair.
        QVERIFY2(url.startsWith(QStringLiteral("https://") + hostAddress + QLatin1Char(':')), qPrintable(url));
        // Runs curl inside the namespace, so traffic crosses the veth pair. The body goes to
        // /dev/null and -w prints only the status code, e.g. "200". curl prints "000" when no
        // connection is made. Without -f, curl exits 0 on a 401, so run's exit code is ignored
        // here.
        const auto status = [&](const QStringList &curlArguments) {
            QByteArray code;
            run(ip,
                QStringList { QStringLiteral("netns"), QStringLiteral("exec"), ns, QStringLiteral("curl"),
                    QStringLiteral("-s"), QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-w"),
                    QStringLiteral("%{http_code}"), QStringLiteral("--cacert"), cert }
                    + curlArguments,
                &code);
            return code;
        };
        const QStringList profile { QStringLiteral("-H"), QStringLiteral("Content-Type: application/json"),
            QStringLiteral("-d"), QStringLiteral("{\"texts\":[{\"name\":\"a.txt\",\"text\":\"The cat sat.\"}]}"),
            url + QStringLiteral("api/profile") };
        // -u sends Basic credentials with user "student" and the password from the file.
        QCOMPARE(status(QStringList { QStringLiteral("-u"), QStringLiteral("student:room 12 reads") } + profile),
            QByteArray("200"));
        QCOMPARE(status(profile), QByteArray("401"));
        // Nearly the right password is still refused.
        QCOMPARE(status(QStringList { QStringLiteral("-u"), QStringLiteral("student:room 13") } + profile),
            QByteArray("401"));
        stop(server);
    }
};

// Uses a QCoreApplication, since no GUI is needed to drive child processes.
QTEST_GUILESS_MAIN(TestServerProcess)
#include "test_serverprocess.moc"
