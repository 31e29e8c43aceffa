/*
 * Runs the easier subcommand in the same process through CliRun::run, with a small WordNet folder
 * from the test data and a word list, and compares the exact tab-separated table it prints. The
 * list and the text are written once in initTestCase and shared by every test. Settings are reset
 * before each test so that options from one test cannot carry into the next. Other tests cover how
 * names are handled, an index that is a named pipe, refused arguments, and a run of the built
 * program over a long text.
 */
#include "CliCommand.h"
#include "CliRun.h"

#include "config/Settings.h"
#include "easier/WordNetDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include "TestSupport.h"

using namespace tallymere;
using CliRun::run;

// tallymere-cli easier, on the made-up database of tests/data/wordnet and, once,
// as the real program on the installed Debian data.
class TestEasierCommand : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // List file written by initTestCase; every word in it can be offered as a candidate, and a
    // word on it counts as known unless --known 0.
    QString m_list;
    QString m_text;

    // Builds the argument order every table row uses: subcommand, fixture folder, list, then the
    // row's options, with the text always last.
    QStringList withFixture(const QStringList &options) const
    {
        return QStringList { QStringLiteral("easier"), QStringLiteral("--wordnet"),
            TestSupport::dataPath(QStringLiteral("wordnet")), QStringLiteral("--list"), m_list }
        + options + QStringList { m_text };
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_list = TestSupport::writeFile(
            m_dir.path(), QStringLiteral("lists/first.txt"), "the\nsee\ncheck\nanimal\nexamine\ninspect\n");
        m_text = TestSupport::writeFile(
            m_dir.path(), QStringLiteral("texts/a.txt"), "The dogs scrutinized the mice. Dogs SCRUTINIZED it.\n");
    }
    // Runs before every test function, so a setting changed by one run cannot alter the expected
    // table of the next.
    void init() { Settings::reset_to_defaults(); }

    void table_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("expected");
        // The header has five candidate columns here, and rows go by frequency and then
        // alphabetically. "The"/"Dogs" and "scrutinized"/"SCRUTINIZED" fold together, so each has
        // frequency 2. "the" is left out because the list counts as known. "it" has an empty base
        // form and "mice" has no candidate.
        QTest::newRow("defaults")
            << QStringList()
            << QStringLiteral("type\tfrequency\tbase form\tcandidate 1\tcandidate 2\tcandidate 3\tcandidate 4\t"
                              "candidate 5\n"
                              "dogs\t2\tdog\tanimal (1)\n"
                              "scrutinized\t2\tscrutinize\tinspect (1)\tcheck (1)\texamine (1)\n"
                              "it\t1\t\n"
                              "mice\t1\tmouse\n\n");
        // --max 1 cuts the header to one candidate column and keeps only the first candidate of
        // "scrutinized".
        QTest::newRow("at most one") << QStringList { QStringLiteral("--max"), QStringLiteral("1") }
                                     << QStringLiteral("type\tfrequency\tbase form\tcandidate 1\n"
                                                       "dogs\t2\tdog\tanimal (1)\n"
                                                       "scrutinized\t2\tscrutinize\tinspect (1)\n"
                                                       "it\t1\t\n"
                                                       "mice\t1\tmouse\n\n");
        // With --known 0 no list counts as known, so "the" comes back as a row at frequency 2.
        // With --max 0 no candidate columns are left.
        QTest::newRow("nothing known") << QStringList { QStringLiteral("--known"), QStringLiteral("0"),
            QStringLiteral("--max"), QStringLiteral("0") }
                                       << QStringLiteral("type\tfrequency\tbase form\n"
                                                         "dogs\t2\tdog\n"
                                                         "scrutinized\t2\tscrutinize\n"
                                                         "the\t2\t\n"
                                                         "it\t1\t\n"
                                                         "mice\t1\tmouse\n\n");
    }
    void table()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, expected);
        QString out, err;
        // Exit status, an empty stderr and the full stdout are all checked, so any warning on an
        // otherwise correct run fails the row.
        QCOMPARE(run(withFixture(options), &out, &err), int(ExitOk));
        QVERIFY2(err.isEmpty(), qPrintable(err));
        QCOMPARE(out, expected);
    }

    // Names (capitalised wherever they stand within a sentence) are left out,
    // and kept with --keep-names; "Tom"'s disparaging sense gives nothing even then.
    void names_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("expected");
        const QString header = QStringLiteral("type\tfrequency\tbase form\tcandidate 1\tcandidate 2\n");
        // With --max 2 the header has two candidate columns. "jack" counts both its
        // sentence-opening and its lower-case use, which gives frequency 2.
        QTest::newRow("left out") << QStringList { QStringLiteral("--max"), QStringLiteral("2") }
                                  << header + QStringLiteral("jack\t2\t\n\n");
        // "john" is counted twice, even where it opens a sentence. "toilet" and "tomcat" are on
        // this test's list, which is why they show up as candidates.
        QTest::newRow("kept") << QStringList {
            QStringLiteral("--max"), QStringLiteral("2"), QStringLiteral("--keep-names")
        } << header + QStringLiteral("jack\t2\t\njohn\t2\tjohn\ttoilet (1)\ntom\t1\ttom\ttomcat (1)\n\n");
    }
    void names()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, expected);
        // "we", "met", "and", "left" and "a" are on the list so they count as known and drop out
        // of the table, leaving only the names and "jack".
        const QString list = TestSupport::writeFile(
            m_dir.path(), QStringLiteral("lists/names.txt"), "we\nmet\nand\nleft\na\ntoilet\ntomcat\nblack\n");
        // "Jack" opens a sentence only, and "jack" is no name within one.
        const QString text = TestSupport::writeFile(
            m_dir.path(), QStringLiteral("texts/names.txt"), "We met Tom and John. John left. Jack left a jack.\n");
        QString out, err;
        QCOMPARE(run(QStringList { QStringLiteral("easier"), QStringLiteral("--wordnet"),
                         TestSupport::dataPath(QStringLiteral("wordnet")), QStringLiteral("--list"), list }
                         + options + QStringList { text },
                     &out, &err),
            int(ExitOk));
        QVERIFY2(err.isEmpty(), qPrintable(err));
        QCOMPARE(out, expected);
    }

    // A WordNet folder whose index is a named pipe ends the command with a
    // message instead of waiting for a writer for ever.
    void namedPipeInTheFolder()
    {
        QTemporaryDir folder;
        const QDir fixture(TestSupport::dataPath(QStringLiteral("wordnet")));
        // Copies every fixture file, so the only difference from a working folder is the pipe that
        // replaces index.noun.
        for (const QString &name : fixture.entryList(QDir::Files))
            QVERIFY(QFile::copy(fixture.filePath(name), folder.filePath(name)));
        QVERIFY(QFile::remove(folder.filePath(QStringLiteral("index.noun"))));
        // The test is skipped instead of failed where the filesystem will not make a FIFO.
        if (::mkfifo(QFile::encodeName(folder.filePath(QStringLiteral("index.noun"))).constData(), 0600) != 0)
            QSKIP("named pipes cannot be made here");
        QString out, err;
        // No --list is given. The run must fail on the pipe before printing anything.
        QCOMPARE(run({ QStringLiteral("easier"), QStringLiteral("--wordnet"), folder.path(), m_text }, &out, &err),
            int(ExitFailure));
        QVERIFY(out.isEmpty());
        QVERIFY2(err.contains(QStringLiteral("a named pipe")), qPrintable(err));
    }

    void failures_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // This path inside the temporary folder is never created.
        const QString missing = m_dir.filePath(QStringLiteral("no-wordnet"));
        QTest::newRow("no WordNet") << QStringList { QStringLiteral("easier"), QStringLiteral("--wordnet"), missing,
            m_text } << int(ExitFailure)
                                    << WordNetDatabase::missingMessage();
        // -1 for --known and a non-number for --max are both usage errors, not failures.
        QTest::newRow("bad --known") << QStringList { QStringLiteral("easier"), QStringLiteral("--known"),
            QStringLiteral("-1"), m_text }
                                     << int(ExitUsage) << QStringLiteral("--known takes a number of lists from 0");
        QTest::newRow("bad --max") << QStringList { QStringLiteral("easier"), QStringLiteral("--max"),
            QStringLiteral("many"), m_text }
                                   << int(ExitUsage) << QStringLiteral("--max takes a number of words from 0");
    }
    void failures()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, message);
        QString out, err;
        QCOMPARE(run(arguments, &out, &err), status);
        QVERIFY(out.isEmpty());
        // Every message begins with the program and subcommand name. The WordNet row takes its
        // text from WordNetDatabase::missingMessage, so a change of wording there keeps the row in
        // step.
        QVERIFY2(err.startsWith(QStringLiteral("tallymere-cli easier: ") + message), qPrintable(err));
    }

    // The real program over a real story with the built-in lists and the
    // installed data: most types above the first two lists get candidates.
    void installedData()
    {
        if (!QFile::exists(QStringLiteral("/usr/share/wordnet/data.noun")))
            QSKIP("WordNet is not installed");
        // Starts the built program as a separate process, not CliRun::run, with no --wordnet or
        // --list, so it uses its defaults.
        QProcess process;
        process.start(QStringLiteral(TALLYMERE_CLI_PATH),
            { QStringLiteral("easier"),
                TestSupport::dataPath(QStringLiteral("texts/gilman_yellow_wallpaper_pg1952.txt")) });
        // The wait is capped at two minutes.
        QVERIFY(process.waitForFinished(120000));
        QCOMPARE(process.exitCode(), 0);
        const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
        int inWordNet = 0, withCandidates = 0;
        // mid(1) skips the header. The empty piece after the final newline has one cell and is
        // skipped by the size check.
        for (const QString &line : lines.mid(1)) {
            const QStringList cells = line.split(QLatin1Char('\t'));
            // A row with an empty base form is not counted as found in WordNet.
            if (cells.size() < 3 || cells.at(2).isEmpty())
                continue;
            ++inWordNet;
            // Any cell after the base form means at least one candidate.
            withCandidates += cells.size() > 3 ? 1 : 0;
        }
        QVERIFY2(inWordNet > 100, qPrintable(QString::number(inWordNet)));
        // More than half must have candidates: with 150 rows found in WordNet, at least 76 need
        // candidates.
        QVERIFY2(
            withCandidates * 2 > inWordNet, qPrintable(QStringLiteral("%1 of %2").arg(withCandidates).arg(inWordNet)));
    }
};

QTEST_GUILESS_MAIN(TestEasierCommand)
#include "test_easiercommand.moc"
