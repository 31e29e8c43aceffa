#include "CliCommand.h"
#include "CliRun.h"

#include "config/Settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"

using namespace tallymere;
using CliRun::run;

// tallymere-cli readiness.
class TestReadinessCommand : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString write(const QString &name, const QByteArray &bytes)
    {
        return TestSupport::writeFile(m_dir.path(), name, bytes);
    }

private Q_SLOTS:
    void init() { Settings::reset_to_defaults(); }

    // The table on standard output, or in the --out file, byte for byte.
    void writesTheTable()
    {
        const QString list = write(QStringLiteral("lists/first.txt"), "the\ngo\tgoes\twent\n");
        const QString a = write(QStringLiteral("texts/a.txt"), "The cat went; the cat goes. Holmes sat.\n");
        QByteArray bText = QByteArray("the ").repeated(19) + "cat\n";
        const QString b = write(QStringLiteral("texts/b.txt"), bText);
        const QStringList common { QStringLiteral("readiness"), QStringLiteral("--list"), list,
            QStringLiteral("--ignore-word"), QStringLiteral("holmes") };
        QString out, err;
        QCOMPARE(run(common + QStringList { b, a }, &out, &err), int(ExitOk));
        QVERIFY2(err.isEmpty(), qPrintable(err));
        // a: 8 tokens; the, went, the, goes (list 1) and holmes (ignored) known: 62.50 %.
        //   MTLD forward: the cat went (1), the (3/4), cat (3/5: a factor); goes
        //   holmes sat (1, share 0): 8 / 1 = 8. Backward: sat holmes goes cat the
        //   (1), cat (5/6), went (6/7), the (6/8 = 0.75): share 0.25 / 0.28,
        //   8 / (0.25 / 0.28) = 8.96. Mean 8.48. Fewer than 42 tokens: no HD-D.
        // b: 19 "the" and "cat": 95.00 % at list 1, 98 % never. MTLD: nine
        //   factors of "the the" both ways, the rest with share 0: 20 / 9 = 2.22.
        const QString expected
            = QStringLiteral("text\ttokens\tcoverage_1_%\tlevel_95\tlist_95\tlevel_98\tlist_98\tmtld\thdd\n"
                             "%1\t8\t62.50\tbeyond the lists\t\tbeyond the lists\t\t8.48\t\n"
                             "%2\t20\t95.00\t1\tfirst\tbeyond the lists\t\t2.22\t\n\n")
                  .arg(a, b);
        QCOMPARE(out, expected);

        const QString outFile = m_dir.filePath(QStringLiteral("readiness.tsv"));
        QString fileOut, fileErr;
        QCOMPARE(run(common + QStringList { QStringLiteral("--out"), outFile, a, b }, &fileOut, &fileErr), int(ExitOk));
        QVERIFY2(fileOut.isEmpty() && fileErr.isEmpty(), qPrintable(fileOut + fileErr));
        QFile file(outFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()), expected);
    }

    // A text that cannot be read keeps its row, with no tokens and no levels
    // (not "beyond the lists"), and the command fails after writing the table.
    void unreadableTextKeepsAnEmptyRow()
    {
        const QString good = write(QStringLiteral("texts/a.txt"), "The cat sat.\n");
        const QString bad = write(QStringLiteral("texts/b.txt"), "caf\xe9 latin-1\n");
        QString out, err;
        QCOMPARE(run({ QStringLiteral("readiness"), good, bad }, &out, &err), int(ExitFailure));
        QVERIFY2(err.contains(bad), qPrintable(err));
        const QStringList lines = out.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 5); // header, two rows, the empty line and the end
        QVERIFY2(lines.at(2).startsWith(bad + QStringLiteral("\t0\t")), qPrintable(lines.at(2)));
        QVERIFY2(!lines.at(2).contains(QStringLiteral("beyond")), qPrintable(lines.at(2)));
        QVERIFY2(lines.at(1).startsWith(good + QStringLiteral("\t3\t")), qPrintable(lines.at(1)));
    }

    // An --out that cannot be written fails with a message and writes nothing
    // to standard output.
    void unwritableOut()
    {
        const QString a = write(QStringLiteral("texts/a.txt"), "The cat sat.\n");
        const QString missing = m_dir.filePath(QStringLiteral("no/such/folder/readiness.tsv"));
        QString out, err;
        QCOMPARE(
            run({ QStringLiteral("readiness"), QStringLiteral("--out"), missing, a }, &out, &err), int(ExitFailure));
        QVERIFY2(err.contains(QStringLiteral("cannot write '%1'").arg(missing)), qPrintable(err));
        QCOMPARE(out, QString());
        QVERIFY(!QFile::exists(missing));
    }
};

QTEST_GUILESS_MAIN(TestReadinessCommand)
#include "test_readinesscommand.moc"
