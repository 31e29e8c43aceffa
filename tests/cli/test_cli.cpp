#include "Cli.h"

#include "config/Version.h"

#include <QProcess>
#include <QTest>

#include "TestSupport.h"

using namespace tallymere;

class TestCli : public QObject
{
    Q_OBJECT

    static int run(const QStringList &arguments, QString *out, QString *err)
    {
        QTextStream outStream(out);
        QTextStream errStream(err);
        const int status = Cli::run(arguments, outStream, errStream);
        outStream.flush();
        errStream.flush();
        return status;
    }

private Q_SLOTS:
    void helpAndVersion()
    {
        QString out, err;
        QCOMPARE(run({ QStringLiteral("--help") }, &out, &err), int(ExitOk));
        QVERIFY(out.startsWith(QStringLiteral("Usage: tallymere-cli")));
        QVERIFY(err.isEmpty());
        out.clear();
        QCOMPARE(run({ QStringLiteral("--version") }, &out, &err), int(ExitOk));
        QCOMPARE(out, QStringLiteral("Tallymere ") + Version::APP_VERSION + QLatin1Char('\n'));
    }

    void usageErrors()
    {
        QString out, err;
        QCOMPARE(run({}, &out, &err), int(ExitUsage));
        QCOMPARE(run({ QStringLiteral("--bogus") }, &out, &err), int(ExitUsage));
        QVERIFY(err.contains(QStringLiteral("--bogus")));
        QVERIFY(out.isEmpty());
    }

    void realBinary()
    {
        QProcess process;
        process.start(QStringLiteral(TALLYMERE_CLI_PATH), { QStringLiteral("--version") });
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()), QStringLiteral("Tallymere 2.3.0\n"));
    }
};

QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"
