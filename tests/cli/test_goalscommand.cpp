/*
 * Runs the goals subcommand in the same process. It prints a summary table with one row per text
 * and a TOTAL row giving tokens, known percentage, goal, and units and lists needed. --out writes
 * pre-teach tables and --curve writes a coverage curve table. Each written file is compared with
 * tables rebuilt by compute_coverage_goals from the same --store database, with pre_teach_rows,
 * coverage_curve_rows and tsvText. That way the command's output is checked against the engine,
 * not against a copy typed out by hand, and a few numbers are also checked by hand.
 */
#include "CliCommand.h"
#include "CliRun.h"

#include "config/Settings.h"
#include "formats/TableFormats.h"
#include "goals/ComputeCoverageGoals.h"
#include "goals/CoverageCurve.h"
#include "goals/GoalsTables.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"

using namespace tallymere;
using CliRun::run;

// tallymere-cli goals.
class TestGoalsCommand : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Writes bytes to a path relative to the temporary folder and returns the full path.
    QString write(const QString &name, const QByteArray &bytes)
    {
        return TestSupport::writeFile(m_dir.path(), name, bytes);
    }

private Q_SLOTS:
    void init() { Settings::reset_to_defaults(); }

    // The summary, and pre-teach tables that are the engine's for the same store.
    void tablesAreTheEngines()
    {
        // The second line of the list gives "go" with its forms "goes" and "went", so "went" and
        // "goes" count as known through it.
        const QString list = write(QStringLiteral("lists/first.txt"), "the\ngo\tgoes\twent\n");
        const QString a = write(QStringLiteral("texts/a.txt"), "The cat went; the cat goes. Holmes sat.\n");
        const QString b = write(QStringLiteral("texts/b.txt"), "A cat sat.\n");
        const QString store = m_dir.filePath(QStringLiteral("store.db"));
        const QString outFile = m_dir.filePath(QStringLiteral("goals.tsv"));
        QString out, err;
        // The texts are given as b and then a, yet the summary below has a's row first.
        QCOMPARE(
            run({ QStringLiteral("goals"), QStringLiteral("--list"), list, QStringLiteral("--ignore-word"),
                    QStringLiteral("holmes"), QStringLiteral("--known"), QStringLiteral("1"), QStringLiteral("--goal"),
                    QStringLiteral("90"), QStringLiteral("--store"), store, QStringLiteral("--out"), outFile, b, a },
                &out, &err),
            int(ExitOk));
        QVERIFY2(err.isEmpty(), qPrintable(err));
        // a: 8 tokens, 5 known (the, went, the, goes, holmes); b: 3 tokens, none known.
        QCOMPARE(out,
            QStringLiteral("text\ttokens\tknown_%\tgoal_%\tunits_needed\tlists_needed\n"
                           "%1\t8\t62.50\t90\t2\tnot reached with the loaded lists\n"
                           "%2\t3\t0.00\t90\t3\tnot reached with the loaded lists\n"
                           "TOTAL\t11\t45.45\t90\t2\tnot reached with the loaded lists\n\n")
                .arg(a, b));

        // Opens the store the command filled, so the engine works on the same data without reading
        // the texts again.
        auto connection = StoreConnection::open(store);
        QVERIFY(connection.ok());
        // knownLevels, goals and the two paths repeat --known 1, --goal 90 and the texts given to
        // the command.
        CoverageGoalsRequest request;
        request.knownLevels = 1;
        request.goals = { 90.0 };
        request.targetPaths = { a, b };
        const auto goals = compute_coverage_goals(*connection.value(), request);
        QVERIFY2(goals.ok(), qPrintable(goals.error()));
        QString expected;
        // The expected file is each text's path line followed by its pre-teach table, then a TOTAL
        // block built from the whole set.
        for (const TextGoals &text : goals.value().texts)
            expected += QStringLiteral("text\t") + text.path + lineEnd() + tsvText(pre_teach_rows(goals.value(), text));
        expected
            += QStringLiteral("text\tTOTAL") + lineEnd() + tsvText(pre_teach_rows(goals.value(), goals.value().set));
        QFile file(outFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString written = QString::fromUtf8(file.readAll());
        // The cat row's coverage is 5 known tokens plus 3 cats, 8 of 11, which is 72.73.
        QCOMPARE(written, expected);
        // cat leads the set: 3 occurrences in both texts.
        QVERIFY2(written.contains(QStringLiteral("text\tTOTAL\nrank\ttype\tlevel\tlist\tfreq\trange\tcoverage_%\n"
                                                 "1\tcat\toff-list\toff-list\t3\t2\t72.73\n")),
            qPrintable(written));
    }

    // --curve writes the engine's curve table for the same store, leaves the
    // other outputs as they are, and fails with a message where it cannot write.
    void curveIsTheEngines()
    {
        const QString list = write(QStringLiteral("lists/first.txt"), "the\ngo\tgoes\twent\n");
        const QString a = write(QStringLiteral("texts/a.txt"), "The cat went; the cat goes. Holmes sat.\n");
        const QString b = write(QStringLiteral("texts/b.txt"), "A cat sat.\n");
        const QString store = m_dir.filePath(QStringLiteral("curve-store.db"));
        const QString curveFile = m_dir.filePath(QStringLiteral("curve.tsv"));
        // --known 0 is shared by all the runs below; "holmes" is ignored in each.
        const QStringList common { QStringLiteral("goals"), QStringLiteral("--list"), list,
            QStringLiteral("--ignore-word"), QStringLiteral("holmes"), QStringLiteral("--known"), QStringLiteral("0") };
        QString plainOut, plainErr;
        // A run without --store and --curve gives the stdout the next run must match.
        QCOMPARE(run(common + QStringList { a, b }, &plainOut, &plainErr), int(ExitOk));
        QString out, err;
        QCOMPARE(
            run(common + QStringList { QStringLiteral("--store"), store, QStringLiteral("--curve"), curveFile, a, b },
                &out, &err),
            int(ExitOk));
        QVERIFY2(err.isEmpty(), qPrintable(err));
        // Adding --store and --curve must not change the summary on stdout.
        QCOMPARE(out, plainOut);

        auto connection = StoreConnection::open(store);
        QVERIFY(connection.ok());
        // Leaves knownLevels and goals at their defaults; only the paths are set.
        CoverageGoalsRequest request;
        request.targetPaths = { a, b };
        const auto goals = compute_coverage_goals(*connection.value(), request);
        QVERIFY2(goals.ok(), qPrintable(goals.error()));
        QFile file(curveFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString written = QString::fromUtf8(file.readAll());
        // The columns are 0 and 1 loaded lists. a: 1 of 8 tokens, then 5 of 8. TOTAL: 1 of 11 is
        // 9.09, then 5 of 11 is 45.45.
        QCOMPARE(written, tsvText(coverage_curve_rows(goals.value())));
        // a: 8 tokens, holmes ignored, the/went/the/goes on the list: 12.50 then 62.50.
        QCOMPARE(
            written, QStringLiteral("text\t0\t1\n%1\t12.50\t62.50\n%2\t0.00\t0.00\nTOTAL\t9.09\t45.45\n\n").arg(a, b));

        QString help, helpErr;
        // The help must show --curve in both the usage line and the option list.
        QCOMPARE(run({ QStringLiteral("goals"), QStringLiteral("--help") }, &help, &helpErr), int(ExitOk));
        QVERIFY2(help.contains(QStringLiteral("[--curve FILE]")) && help.contains(QStringLiteral("  --curve FILE ")),
            qPrintable(help));

        // The folder does not exist, so the curve file cannot be written.
        const QString missing = m_dir.filePath(QStringLiteral("no-such-folder/curve.tsv"));
        QCOMPARE(run(common + QStringList { QStringLiteral("--curve"), missing, a }, &out, &err), int(ExitFailure));
        QVERIFY2(err.contains(QStringLiteral("cannot write '%1'").arg(missing)), qPrintable(err));
        // The failed run must not leave a file behind.
        QVERIFY(!QFile::exists(missing));
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        // goals has no default for --known; a run without it is a usage error.
        QTest::newRow("no known") << QStringList {} << QStringLiteral("--known N is required");
        QTest::newRow("bad known") << QStringList { QStringLiteral("--known"), QStringLiteral("x") }
                                   << QStringLiteral("--known takes");
        QTest::newRow("goal above 100") << QStringList { QStringLiteral("--known"), QStringLiteral("1"),
            QStringLiteral("--goal"), QStringLiteral("101") }
                                        << QStringLiteral("a goal must be");
        QTest::newRow("bad unit") << QStringList { QStringLiteral("--known"), QStringLiteral("1"),
            QStringLiteral("--unit"), QStringLiteral("lemmas") }
                                  << QStringLiteral("--unit takes");
    }
    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QString out, err;
        // x.txt never exists. Each row must stop with a usage error and print nothing on stdout.
        QCOMPARE(run(QStringList { QStringLiteral("goals") } + arguments + QStringList { QStringLiteral("x.txt") },
                     &out, &err),
            int(ExitUsage));
        QVERIFY2(err.contains(message), qPrintable(err));
        QVERIFY(out.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestGoalsCommand)
#include "test_goalscommand.moc"
