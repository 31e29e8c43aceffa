/*
 * Tests the command-line front end in two ways. CliRun::run runs a command in this process,
 * returns its exit code and collects standard output and standard error in strings. The built
 * binary at TALLYMERE_CLI_PATH is also started through QProcess. The tests cover help and version
 * text, usage errors, and a run whose results cannot be written to standard output.
 */
#include "CliCommand.h"
#include "CliRun.h"

#include "config/Version.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"

using namespace tallymere;
using CliRun::run;

class TestCli : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void helpAndVersion()
    {
        QString out, err;
        QCOMPARE(run({ QStringLiteral("--help") }, &out, &err), int(ExitOk));
        QVERIFY(out.startsWith(QStringLiteral("Usage: tallymere-cli")));
        QVERIFY(err.isEmpty());
        // out is cleared so that the version check sees only the second run's output.
        out.clear();
        QCOMPARE(run({ QStringLiteral("--version") }, &out, &err), int(ExitOk));
        QCOMPARE(out, QStringLiteral("Tallymere ") + Version::APP_VERSION + QLatin1Char('\n'));
    }

    void usageErrors()
    {
        QString out, err;
        // A run with no arguments at all is a usage error, just like an unknown option.
        QCOMPARE(run({}, &out, &err), int(ExitUsage));
        QCOMPARE(run({ QStringLiteral("--bogus") }, &out, &err), int(ExitUsage));
        // out and err are not cleared between the two calls, so out.isEmpty() holds for both runs.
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

    void fullStandardOutput_data()
    {
        // %T is replaced in the test by the path of a small text file, so that each command has
        // something to read.
        QTest::addColumn<QStringList>("arguments"); // %T: a text
        QTest::newRow("stats") << QStringList { QStringLiteral("stats"), QStringLiteral("%T") };
        QTest::newRow("validate") << QStringList { QStringLiteral("validate") };
        QTest::newRow("goals") << QStringList { QStringLiteral("goals"), QStringLiteral("--known"), QStringLiteral("1"),
            QStringLiteral("%T") };
        QTest::newRow("help") << QStringList { QStringLiteral("--help") };
    }

    // Results that cannot be written to standard output (a full disk) fail
    // the run with the system's message.
    void fullStandardOutput()
    {
        QFETCH(QStringList, arguments);
        // /dev/full accepts being opened, but every write to it fails with ENOSPC, so the run's
        // output always fails to reach standard output.
        if (!QFile::exists(QStringLiteral("/dev/full")))
            QSKIP("this system has no /dev/full");
        QTemporaryDir dir;
        const QString text = TestSupport::writeFile(dir.path(), QStringLiteral("t.txt"), "the dog and the cat\n");
        arguments.replaceInStrings(QStringLiteral("%T"), text);
        QProcess process;
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        process.start(QStringLiteral(TALLYMERE_CLI_PATH), arguments);
        QVERIFY(process.waitForFinished(60000));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        // Every row, --help included, must end with status 1 rather than report success.
        QCOMPARE(process.exitCode(), 1);
        // Only the end of standard error is checked, so messages written earlier in the run do not
        // matter.
        QVERIFY2(err.endsWith(QStringLiteral(
                     "tallymere-cli: cannot write the results to standard output: No space left on device\n")),
            qPrintable(err));
    }
};

QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"
