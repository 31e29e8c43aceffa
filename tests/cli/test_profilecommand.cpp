/*
 * Drives the profile command of the command-line program in process through CliRun::run and
 * compares the three files it writes into the --out folder (tagged.html, coverage.tsv, words.tsv)
 * byte for byte. Each test writes its lists and texts into one temporary folder, and init resets
 * the global Settings so that options from one test do not carry into the next. The failure cases
 * are table driven: placeholders in the argument lists are swapped for files written at run time.
 * The last test starts the built binary instead, with the lists built into it.
 */
#include "CliCommand.h"
#include "CliRun.h"

#include "config/Settings.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"

using namespace tallymere;
using CliRun::run;

// Output folders carry the test name or data tag, so the rows of a data-driven test do not write
// into each other's output.
class TestProfileCommand : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Writes the bytes under the temporary folder and returns the full path, which the tests pass
    // as arguments and look for in messages.
    QString write(const QString &name, const QByteArray &bytes)
    {
        return TestSupport::writeFile(m_dir.path(), name, bytes);
    }

    // Two lists given out of natural order, a duplicate and a file that is not a list.
    QStringList listArguments()
    {
        // With natural ordering b9 sorts before b10, so walk's list becomes level 0 and the go
        // family level 1, as words.tsv shows; a plain string sort would put b10 first.
        const QString ten = write(QStringLiteral("lists/b10.txt"), "go\tgoes\n");
        const QString nine = write(QStringLiteral("lists/b9.txt"), "walk\n");
        // Its name is reported on standard error and its word gets no level, so dog counts as
        // beyond the lists.
        const QString other = write(QStringLiteral("lists/b8.csv"), "dog\n");
        // The --list= form repeats the b10 path, yet words.tsv shows no extra level for it. The
        // ignored word takes the level after the two lists (2), and words beyond the lists are
        // level 3.
        return { QStringLiteral("--list"), ten, QStringLiteral("--list"), nine, QStringLiteral("--list"), other,
            QStringLiteral("--list=") + ten, QStringLiteral("--ignore-word"), QStringLiteral("the") };
    }

private Q_SLOTS:
    // Settings are process-wide and the runs set them from their options, so every test starts
    // again from the defaults.
    void init() { Settings::reset_to_defaults(); }

    void writesTheThreeFiles_data()
    {
        QTest::addColumn<QString>("highlight");
        QTest::addColumn<QByteArray>("tagged");
        // Default highlighting: list words black, the ignored word green, words beyond the lists
        // orange, with & escaped as &amp; in the HTML.
        QTest::newRow("non-list words")
            << QString()
            << QByteArray("<span style=\"color:green\">The</span> <span style=\"color:orange\">dog</span> "
                          "<span style=\"color:black\">goes</span>, <span style=\"color:green\">the</span> "
                          "<span style=\"color:orange\">dog</span> <span style=\"color:orange\">walks</span> &amp; "
                          "<span style=\"color:black\">walk</span>.\n");
        // With --highlight list each list level gets its own colour (walk at level 0, goes at
        // level 1), words beyond the lists turn black and the ignored word stays green.
        QTest::newRow("list words")
            << QStringLiteral("list")
            << QByteArray("<span style=\"color:green\">The</span> <span style=\"color:black\">dog</span> "
                          "<span style=\"color:#66ffff\">goes</span>, <span style=\"color:green\">the</span> "
                          "<span style=\"color:black\">dog</span> <span style=\"color:black\">walks</span> &amp; "
                          "<span style=\"color:#ff6666\">walk</span>.\n");
    }

    void writesTheThreeFiles()
    {
        QFETCH(QString, highlight);
        QFETCH(QByteArray, tagged);
        // Seven tokens: The, dog, goes, the, dog, walks, walk; the & is not a word.
        const QString text = write(QStringLiteral("text.txt"), "The dog goes, the dog walks & walk.\n");
        // One output folder per data row, so the second row cannot pass on files left by the
        // first.
        const QString outDir = m_dir.filePath(QStringLiteral("out-") + QString::fromLatin1(QTest::currentDataTag()));
        QStringList arguments { QStringLiteral("profile") };
        arguments += listArguments();
        if (!highlight.isEmpty())
            arguments += { QStringLiteral("--highlight"), highlight };
        arguments += { QStringLiteral("--out"), outDir, text };
        QString out, err;
        // The run still succeeds even though b8.csv is reported.
        QCOMPARE(run(arguments, &out, &err), int(ExitOk));
        QVERIFY(out.isEmpty());
        QVERIFY2(err.contains(QStringLiteral("b8.csv")), qPrintable(err));

        QCOMPARE(TestSupport::readFile(outDir + QStringLiteral("/tagged.html")), tagged);
        // Share of all tokens per level, not cumulative: level 0 walk 1/7 = 14.29 %, level 1 goes
        // 1/7, level 2 The and the 2/7 = 28.57 %, level 3 dog, dog, walks 3/7 = 42.86 %; the four
        // add up to 100.
        QCOMPARE(TestSupport::readFile(outDir + QStringLiteral("/coverage.tsv")),
            QByteArray("0\t14.285714285714285\n1\t14.285714285714285\n2\t28.57142857142857\n3\t42.857142857142854\n"));
        // The and the count together as one row (case is folded by default), while walks stays
        // apart from walk because only walk is listed.
        QCOMPARE(TestSupport::readFile(outDir + QStringLiteral("/words.tsv")),
            QByteArray("0\twalk\t1\n1\tgoes\t1\n2\tthe\t2\n3\tdog\t2\n3\twalks\t1\n"));
    }

    void keptStoreAndCaseSensitiveWords()
    {
        const QString list = write(QStringLiteral("cs/list.txt"), "Paris\n");
        const QString text
            = write(QStringLiteral("cs/text.txt"), "Paris paris \xc3\x89t\xc3\xa9 \xc3\xa9t\xc3\xa9 B a");
        // --store keeps the profile in a database file, opened again below to check what was
        // written.
        const QString store = m_dir.filePath(QStringLiteral("cs/kept.db"));
        const QString outDir = m_dir.filePath(QStringLiteral("cs/out"));
        QString out, err;
        // With --case-sensitive the list word Paris still places lowercase paris at level 0, but
        // as its own row; with a single list, level 1 is the ignored words and 2 is beyond the
        // lists.
        QCOMPARE(run({ QStringLiteral("profile"), QStringLiteral("--list"), list, QStringLiteral("--case-sensitive"),
                         QStringLiteral("--store"), store, QStringLiteral("--out"), outDir, text },
                     &out, &err),
            int(ExitOk));
        // Words keep their case and sort by code point within a level.
        QCOMPARE(TestSupport::readFile(outDir + QStringLiteral("/words.tsv")),
            QByteArray(
                "0\tParis\t1\n0\tparis\t1\n2\tB\t1\n2\ta\t1\n2\t\xc3\x89t\xc3\xa9\t1\n2\t\xc3\xa9t\xc3\xa9\t1\n"));
        // open returns a result whose ok() is checked before it is dereferenced to reach the
        // connection.
        auto connection = StoreConnection::open(store);
        QVERIFY(connection.ok());
        QCOMPARE(
            (*connection)->scalar(QStringLiteral("SELECT COUNT(*) FROM profile WHERE file_offset > 0"))->toInt(), 6);
        // The first file_ids row holds the text's path exactly as passed on the command line.
        QCOMPARE((*connection)->scalar(QStringLiteral("SELECT file_path FROM file_ids"))->toString(), text);
    }

    void masterListIgnoreListAndTokenDefinition()
    {
        const QString list = write(QStringLiteral("m/list.txt"), "go\n");
        const QString master = write(QStringLiteral("m/master.txt"), "go\tgoes\n");
        const QString ignore = write(QStringLiteral("m/ignore.txt"), "Dog\n");
        // The token definition keeps letters and apostrophes together, so don't is one word and
        // the comma is dropped.
        const QString text = write(QStringLiteral("m/text.txt"), "Goes dog, don't cat");
        const QString outDir = m_dir.filePath(QStringLiteral("m/out"));
        QString out, err;
        QCOMPARE(run({ QStringLiteral("profile"), QStringLiteral("--list"), list, QStringLiteral("--master-list"),
                         master, QStringLiteral("--ignore-list"), ignore, QStringLiteral("--token-definition"),
                         QStringLiteral("[\\p{L}']+"), QStringLiteral("--out"), outDir, text },
                     &out, &err),
            int(ExitOk));
        // Standard error stays empty: every file given was read without a warning.
        QVERIFY2(err.isEmpty(), qPrintable(err));
        // Goes reaches level 0 through the master list, which groups goes under go, the list's
        // only word; Dog in the ignore list catches lowercase dog at level 1; cat and don't stay
        // beyond the lists at level 2.
        QCOMPARE(TestSupport::readFile(outDir + QStringLiteral("/words.tsv")),
            QByteArray("0\tgoes\t1\n1\tdog\t1\n2\tcat\t1\n2\tdon't\t1\n"));
    }

    void failures_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // Rows hold only the arguments after the command name; failures() puts profile in front
        // and swaps the @...@ placeholders for files it writes.
        const QString out = QStringLiteral("--out");
        // A folder no failing run may create; failures() checks that no tagged.html appears in it.
        const QString dir = QStringLiteral("/tmp/unused-out");
        // Each row names the exit status and a piece of text standard error must contain: the
        // usage status for argument and option faults, the failure status once files are being
        // read.
        QTest::newRow("no out") << QStringList { QStringLiteral("x.txt") } << int(ExitUsage) << QStringLiteral("--out");
        QTest::newRow("no text") << QStringList { out, dir } << int(ExitUsage) << QStringLiteral("TEXT");
        QTest::newRow("two texts") << QStringList { out, dir, QStringLiteral("a.txt"), QStringLiteral("b.txt") }
                                   << int(ExitUsage) << QStringLiteral("TEXT");
        QTest::newRow("bad highlight") << QStringList { QStringLiteral("--highlight"), QStringLiteral("all"), out, dir,
            QStringLiteral("a.txt") } << int(ExitUsage)
                                       << QStringLiteral("all");
        QTest::newRow("unknown option") << QStringList { QStringLiteral("--colour"), out, dir, QStringLiteral("a.txt") }
                                        << int(ExitUsage) << QStringLiteral("--colour");
        QTest::newRow("list without value")
            << QStringList { out, dir, QStringLiteral("a.txt"), QStringLiteral("--list") } << int(ExitUsage)
            << QStringLiteral("--list");
        // A text that cannot be opened is a failure, not a usage error, and its path is named.
        QTest::newRow("missing text") << QStringList { out, dir, QStringLiteral("/no/such/text.txt") }
                                      << int(ExitFailure) << QStringLiteral("/no/such/text.txt");
        // An unparsable definition is a usage error, so the row supplies a real text to show the
        // fault is not about the file.
        QTest::newRow("invalid token definition") << QStringList { QStringLiteral("--token-definition"),
            QStringLiteral("(a"), out, dir, QStringLiteral("@TEXT@") }
                                                  << int(ExitUsage) << QStringLiteral("--token-definition: ");
        // Forty a's with no b make the nested repetition backtrack past the engine's limit on the
        // very first search, at offset 0.
        QTest::newRow("token definition too costly") << QStringList {
            QStringLiteral("--token-definition"), QStringLiteral("(?:a+)+b|\\p{L}+"), out, dir, QStringLiteral("@RUN@")
        } << int(ExitFailure) << QStringLiteral("the token definition is too costly at offset 0");
        // Every search of a run of a backtracks through all its ways: seconds for a small text.
        QTest::newRow("token definition slow on every word") << QStringList {
            QStringLiteral("--token-definition"), QStringLiteral("(a|a)*b|\\p{L}+"), out, dir, QStringLiteral("@SLOW@")
        } << int(ExitFailure) << QStringLiteral("the token definition '(a|a)*b|\\p{L}+' is too costly for this text");
        // The message names the byte that stops the text from decoding as UTF-8.
        QTest::newRow("text not UTF-8") << QStringList { out, dir, QStringLiteral("@BAD@") } << int(ExitFailure)
                                        << QStringLiteral("0xff");
        // The message names the two bytes of the mark found at the start of the file.
        QTest::newRow("utf-8 behind a stray UTF-16 mark")
            << QStringList { out, dir, QStringLiteral("@STRAY@") } << int(ExitFailure)
            << QStringLiteral("the file starts with the bytes FF FE of a UTF-16 byte order mark");
    }

    void failures()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, message);
        // The files are written for every row, whether or not its arguments name them.
        const QString text = write(QStringLiteral("f/text.txt"), "go\n");
        const QString bad = write(QStringLiteral("f/bad.txt"), "go \xff\n");
        arguments.replaceInStrings(QStringLiteral("@TEXT@"), text);
        arguments.replaceInStrings(QStringLiteral("@BAD@"), bad);
        const QString stray = write(QStringLiteral("f/stray.txt"), "\xFF\xFEgo on\n");
        arguments.replaceInStrings(QStringLiteral("@STRAY@"), stray);
        const QString run40 = write(QStringLiteral("f/run.txt"), QByteArray(40, 'a') + "!\n");
        arguments.replaceInStrings(QStringLiteral("@RUN@"), run40);
        // Each word costs a search a million steps: far past the text's
        // allowance on any machine, well within the engine's limit per search.
        const QString slow = write(QStringLiteral("f/slow.txt"), QByteArray(19, 'a').append(' ').repeated(2000));
        arguments.replaceInStrings(QStringLiteral("@SLOW@"), slow);
        // The command name goes first, after the placeholders are replaced.
        arguments.prepend(QStringLiteral("profile"));
        QString out, err;
        QCOMPARE(run(arguments, &out, &err), status);
        QVERIFY2(err.contains(message), qPrintable(err));
        // No failing row may leave output behind in the unused folder.
        QVERIFY(!QFile::exists(QStringLiteral("/tmp/unused-out/tagged.html")));
    }

    void helpNamesEveryOption()
    {
        QString out, err;
        // The profile help lists each option the command accepts; the top-level help, checked
        // next, names the profile command.
        QCOMPARE(run({ QStringLiteral("profile"), QStringLiteral("--help") }, &out, &err), int(ExitOk));
        for (const char *option : { "--list", "--ignore-list", "--ignore-word", "--master-list", "--case-sensitive",
                 "--token-definition", "--highlight", "--store", "--out" })
            QVERIFY2(out.contains(QLatin1String(option)), option);
        QCOMPARE(run({ QStringLiteral("--help") }, &out, &err), int(ExitOk));
        QVERIFY(out.contains(QStringLiteral("profile")));
    }

    // The real binary with the built-in lists, and an unreadable ignore list
    // reported: the text is profiled all the same, and the run fails.
    void realBinaryWithBuiltInLists()
    {
        const QString text = TestSupport::dataPath(QStringLiteral("texts/profile_sample.txt"));
        const QString outDir = m_dir.filePath(QStringLiteral("real"));
        QProcess process;
        // TALLYMERE_CLI_PATH is a macro holding the path of the built binary; with no --list
        // given, the run uses the lists built into it.
        process.start(QStringLiteral(TALLYMERE_CLI_PATH),
            { QStringLiteral("profile"), QStringLiteral("--ignore-list"), m_dir.filePath(QStringLiteral("none.txt")),
                QStringLiteral("--out"), outDir, text });
        // Up to a minute for the sample text; a hung process fails the test instead of blocking
        // it.
        QVERIFY(process.waitForFinished(60000));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        // Status 1 for the unreadable ignore list, even though the output files are written.
        QCOMPARE(process.exitCode(), 1);
        QVERIFY2(err.contains(
                     QStringLiteral("The following ignore list file could not be read.\nSee the error report below.\n")
                     + m_dir.filePath(QStringLiteral("none.txt"))),
            qPrintable(err));
        // The three built-in lists are levels 0 to 2; "the" is in the first.
        const QByteArray words = TestSupport::readFile(outDir + QStringLiteral("/words.tsv"));
        // The newlines on both sides pin the row exactly: level 0, the word the, count 9.
        QVERIFY2(words.contains("\n0\tthe\t9\n"), words.constData());
        const QList<QByteArray> coverage = TestSupport::readFile(outDir + QStringLiteral("/coverage.tsv")).split('\n');
        // The first coverage row is level 0.
        QVERIFY(coverage.first().startsWith("0\t"));
        // List words are black under the default highlighting, as in writesTheThreeFiles.
        QVERIFY(TestSupport::readFile(outDir + QStringLiteral("/tagged.html"))
                    .contains("<span style=\"color:black\">the</span>"));
    }
};

// QTEST_GUILESS_MAIN runs the slots without a GUI application; the .moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestProfileCommand)
#include "test_profilecommand.moc"
