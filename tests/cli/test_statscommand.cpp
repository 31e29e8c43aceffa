/*
 * Runs the command-line tool's stats, validate, export-lists and profile commands in process
 * through CliRun::run, which captures standard output and error as strings and returns the exit
 * status. Each test writes its level lists and texts into one temporary folder shared by the whole
 * test object, builds an argument list and then checks the status, the messages and the exact
 * bytes of the tables written. init resets Settings to defaults before every test, so options do
 * not carry over from one test to the next. Workbooks are checked by running a Python reader
 * script on them, and realBinary starts the built executable as a separate process.
 */
#include "CliCommand.h"
#include "CliRun.h"
#include "StatsCommand.h"
#include "core/PathOrder.h"
#include "statistics/StatsTables.h"

#include "config/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"

using namespace tallymere;
using CliRun::run;

// tallymere-cli stats, validate and export-lists.
class TestStatsCommand : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Writes bytes to a path relative to the shared temporary folder and returns the full path
    // that the arguments then use. Tests reuse names such as texts/a9.txt, so a later write
    // replaces an earlier one.
    QString write(const QString &name, const QByteArray &bytes)
    {
        return TestSupport::writeFile(m_dir.path(), name, bytes);
    }
    // Builds a path inside the temporary folder without creating anything. Tests use it for output
    // folders and for files that must stay missing.
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Two lists and an ignore word; three texts, one of them given twice, one that
    // cannot be read and one that is not a target text.
    QStringList statsArguments()
    {
        // Lines hold tab-separated families. "go\tgoes\twent" gives one headword, go, with three
        // types; "the" on its own line is a second headword.
        const QString first = write(QStringLiteral("lists/first.txt"), "go\tgoes\twent\nthe\n");
        const QString second = write(QStringLiteral("lists/second.txt"), "dog\tdogs\n");
        const QString a = write(QStringLiteral("texts/a10.txt"), "The dog goes; the dogs went.\n");
        const QString b = write(QStringLiteral("texts/a9.txt"), "Uh, the cat!\n");
        // These bytes are rejected when the text is read, so the file is reported as unreadable
        // and the stats status becomes a failure.
        const QString bad = write(QStringLiteral("texts/bad.txt"), "caf\xe9\n");
        const QString other = write(QStringLiteral("texts/notes.md"), "the\n");
        // second is passed before first, a10 is passed twice and notes.md has an extension that is
        // not read as a target text.
        return { QStringLiteral("--list"), second, QStringLiteral("--list"), first, QStringLiteral("--ignore-word"),
            QStringLiteral("uh"), a, bad, b, a, other };
    }

private Q_SLOTS:
    // Settings are global, so every test must start from the same defaults.
    void init() { Settings::reset_to_defaults(); }

    void targetOrder()
    {
        const QStringList given { QStringLiteral("/t/file10.txt"), QStringLiteral("/t/a.txt"),
            QStringLiteral("/t/File1.PDF"), QStringLiteral("/t/A.txt"), QStringLiteral("/t/file9.docx"),
            QStringLiteral("/t/x.Txt"), QStringLiteral("/t/.txt"), QStringLiteral("/t/a.txt"),
            QStringLiteral("/t/b.odt") };
        // Duplicates are removed (the second a.txt), and so are paths without a base name
        // (/t/.txt) and extensions outside this set (b.odt). The rest are ordered
        // case-insensitively with numbers compared by value, so file9 comes before file10. Where
        // only case differs, A.txt comes before a.txt.
        QCOMPARE(orderTargetPaths(given),
            (QStringList { QStringLiteral("/t/A.txt"), QStringLiteral("/t/a.txt"), QStringLiteral("/t/File1.PDF"),
                QStringLiteral("/t/file9.docx"), QStringLiteral("/t/file10.txt"), QStringLiteral("/t/x.Txt") }));
    }

    void writesTheSixTables()
    {
        QString out, err;
        const QString folder = path(QStringLiteral("out"));
        // The status is a failure because bad.txt cannot be read, yet all six tables are still
        // written. Nothing goes to standard output because --out takes the tables.
        QCOMPARE(run(QStringList { QStringLiteral("stats"), QStringLiteral("--out"), folder } + statsArguments(), &out,
                     &err),
            int(ExitFailure));
        QVERIFY(out.isEmpty());
        QVERIFY2(
            err.contains(QStringLiteral("cannot read '") + path(QStringLiteral("texts/bad.txt"))), qPrintable(err));
        // notes.md is reported as skipped, not as unreadable. In the input-file table below, a10
        // has the, dog, goes, the, dogs and went: 6 tokens, 5 types, ratio 5/6 = 0.83, and 3
        // headwords (the, dog, go). a9 has uh, the and cat. The TOTAL row sums the per-file
        // columns (5+3 = 8) and leaves the ratio empty. The second a10 gives no extra row.
        QVERIFY(err.contains(QStringLiteral("skipped '") + path(QStringLiteral("texts/notes.md"))));

        // a9 before a10 (natural order); bad.txt is registered but has no tokens.
        QCOMPARE(TestSupport::readFile(folder + QStringLiteral("/stats_input_files.tsv")),
            QByteArray("row_id\tfile_name\ttypes\ttokens\tpos_types\theadword_types\ttype_token_ratio\n"
                       "1\ta10\t5\t6\t0\t3\t0.83\n"
                       "2\ta9\t3\t3\t0\t3\t1.0\n"
                       "3\tTOTAL\t8\t9\t0\t6\t\n\n"));
        // Even though second was passed first, first is at level 1 with 4 types under 2 headwords
        // and second is at level 2. The ignore word forms its own list one level after them.
        QCOMPARE(TestSupport::readFile(folder + QStringLiteral("/stats_level_lists.tsv")),
            QByteArray("row_id\tlist_name\tlevel\ttypes\tpos_tags\theadwords\n"
                       "1\tfirst\t1\t4\t0\t2\n2\tsecond\t2\t2\t0\t1\n3\tignore_list\t3\t1\t0\t1\n"
                       "4\tTOTAL\t\t7\t0\t4\n\n"));
        // There are 9 tokens in all. first matches the ×3, goes and went: 5/9 = 55.56%. second
        // adds dog and dogs (22.22%, running total 77.78%), the ignore list adds uh, and cat falls
        // into out_of_list at level 4. Types are counted once across all texts (7), so first's 3
        // types are 42.86%. Headwords work the same way over 5.
        QCOMPARE(TestSupport::readFile(folder + QStringLiteral("/stats_coverage.tsv")),
            QByteArray("row_id\tlist_name\tlevel\ttokens\ttokens_%\ttokens_agg_%\ttypes\ttypes_%\ttypes_agg_%\t"
                       "headwords\theadwords_%\theadwords_agg_%\n"
                       "1\tfirst\t1\t5\t55.56\t55.56\t3\t42.86\t42.86\t2\t40.0\t40.0\n"
                       "2\tsecond\t2\t2\t22.22\t77.78\t2\t28.57\t71.43\t1\t20.0\t60.0\n"
                       "3\tignore_list\t3\t1\t11.11\t88.89\t1\t14.29\t85.71\t1\t20.0\t80.0\n"
                       "4\tout_of_list\t4\t1\t11.11\t100.0\t1\t14.29\t100.0\t1\t20.0\t100.0\n"
                       "5\tTOTAL\t\t9\t100.0\t100.0\t7\t100.0\t100.0\t5\t100.0\t100.0\n\n"));
        // Only "the" occurs in both texts, so 6 of the 7 types and 4 of the 5 headwords occur in
        // just one file.
        QCOMPARE(TestSupport::readFile(folder + QStringLiteral("/stats_range.tsv")),
            QByteArray("row_id\tfile_count\ttypes\theadwords\n1\t1\t6\t4\n2\t2\t1\t1\n3\tTOTAL\t7\t5\n\n"));
        // File columns in the order of the input file rows (a10, a9, then bad);
        // ties in code-point order.
        QCOMPARE(TestSupport::readFile(folder + QStringLiteral("/stats_types.tsv")),
            QByteArray("row_id\ttype\theadword\tlevel\tfreq\trange\tfile_1_freq\tfile_2_freq\tfile_3_freq\n"
                       "1\tthe\tthe\t1\t3\t2\t2\t1\t0\n"
                       "2\tcat\tcat\t4\t1\t1\t0\t1\t0\n"
                       "3\tdog\tdog\t2\t1\t1\t1\t0\t0\n"
                       "4\tdogs\tdog\t2\t1\t1\t1\t0\t0\n"
                       "5\tgoes\tgo\t1\t1\t1\t1\t0\t0\n"
                       "6\tuh\tuh\t3\t1\t1\t0\t1\t0\n"
                       "7\twent\tgo\t1\t1\t1\t1\t0\t0\n\n"));
        // Headword rows add up their types' counts: dog = dog + dogs = 2, go = goes + went = 2.
        // Rows go by frequency, highest first, with ties in code-point order, as in the type table
        // above.
        QCOMPARE(TestSupport::readFile(folder + QStringLiteral("/stats_headwords.tsv")),
            QByteArray("row_id\theadword\tlevel\tfreq\trange\tfile_1_freq\tfile_2_freq\tfile_3_freq\n"
                       "1\tthe\t1\t3\t2\t2\t1\t0\n"
                       "2\tdog\t2\t2\t1\t2\t0\t0\n"
                       "3\tgo\t1\t2\t1\t2\t0\t0\n"
                       "4\tcat\t4\t1\t1\t0\t1\t0\n"
                       "5\tuh\t3\t1\t1\t0\t1\t0\n\n"));
    }

    // --case-sensitive keeps the lists' case, yet words are matched and
    // counted lower-cased: polish (list 1) and Polish (list 2) are one type,
    // at the later list's level and under its headword.
    void caseSensitiveListsStillMatchLowerCased()
    {
        const QString lower = write(QStringLiteral("case/1_lower.txt"), "polish\n");
        const QString upper = write(QStringLiteral("case/2_upper.txt"), "Polish\n");
        const QString text = write(QStringLiteral("case/text.txt"), "The Polish workers polish the floor.\n");
        const QString folder = path(QStringLiteral("case/out"));
        QString out, err;
        QCOMPARE(run({ QStringLiteral("stats"), QStringLiteral("--list"), lower, QStringLiteral("--list"), upper,
                         QStringLiteral("--case-sensitive"), QStringLiteral("--out"), folder, text },
                     &out, &err),
            int(ExitOk));
        // Both "Polish" and "polish" in the text count as the type polish (frequency 2). That type
        // takes level 2 and headword Polish from the later list. "the" is in no list here, so it
        // is out of list at level 4.
        QCOMPARE(TestSupport::readFile(folder + QStringLiteral("/stats_types.tsv")),
            QByteArray("row_id\ttype\theadword\tlevel\tfreq\trange\tfile_1_freq\n"
                       "1\tpolish\tPolish\t2\t2\t1\t2\n"
                       "2\tthe\tthe\t4\t2\t1\t2\n"
                       "3\tfloor\tfloor\t4\t1\t1\t1\n"
                       "4\tworkers\tworkers\t4\t1\t1\t1\n\n"));
        // Each list still counts its own entry as one type under one headword.
        QCOMPARE(TestSupport::readFile(folder + QStringLiteral("/stats_level_lists.tsv")),
            QByteArray("row_id\tlist_name\tlevel\ttypes\tpos_tags\theadwords\n"
                       "1\t1_lower\t1\t1\t0\t1\n2\t2_upper\t2\t1\t0\t1\n3\tTOTAL\t\t2\t0\t2\n\n"));
        // The help says so.
        out.clear();
        QCOMPARE(run({ QStringLiteral("stats"), QStringLiteral("--help") }, &out, &err), int(ExitOk));
        // simplified() joins the help text's wrapped lines so the phrase can be matched across a
        // line break.
        QVERIFY2(out.simplified().contains(QStringLiteral("Polish and polish are one type")), qPrintable(out));
    }

    void coverageToStandardOutputAndWorkbook()
    {
        QString out, err;
        const QString workbook = path(QStringLiteral("results.xlsx"));
        // Without --out or --xlsx, only the coverage table is printed to standard output. The
        // status is still a failure because of bad.txt.
        QCOMPARE(run(QStringList { QStringLiteral("stats") } + statsArguments(), &out, &err), int(ExitFailure));
        QVERIFY(out.startsWith(QStringLiteral("row_id\tlist_name\tlevel\ttokens\ttokens_%")));
        // Same TOTAL row as in the written coverage table, followed by the empty closing line.
        QVERIFY(out.endsWith(QStringLiteral("\n5\tTOTAL\t\t9\t100.0\t100.0\t7\t100.0\t100.0\t5\t100.0\t100.0\n\n")));

        out.clear();
        // a9 alone reads without error, so the workbook run succeeds and prints nothing.
        QCOMPARE(
            run({ QStringLiteral("stats"), QStringLiteral("--xlsx"), workbook, path(QStringLiteral("texts/a9.txt")) },
                &out, &err),
            int(ExitOk));
        QVERIFY(out.isEmpty());
        QProcess reader;
        // The script is expected to print each sheet's title and typed cells. A reader that does
        // not finish within a minute fails the check.
        reader.start(
            TestSupport::python(), { TestSupport::dataPath(QStringLiteral("scripts/read_workbook.py")), workbook });
        QVERIFY(reader.waitForFinished(60000));
        const QByteArray sheets = reader.readAllStandardOutput();
        // Each of the six table sheets must be present, plus one titled "Sheet".
        for (const char *title : { "Input File Stats", "Level List Stats", "Coverage Stats", "Range Stats",
                 "Input File Type Stats", "Input File Headword Stats", "\"Sheet\"" })
            QVERIFY2(sheets.contains(title), title);
        // A text cell TOTAL, an empty cell and the number 3 in a row, as in a9's coverage TOTAL
        // row with its 3 tokens. This shows that empty cells stay empty and counts are stored as
        // numbers.
        QVERIFY(sheets.contains("[\"text\", \"TOTAL\"], [\"empty\", null], [\"number\", 3]"));

        // A workbook that cannot be written is reported; the run still ends.
        QCOMPARE(run({ QStringLiteral("stats"), QStringLiteral("--xlsx"), path(QStringLiteral("texts")),
                         path(QStringLiteral("texts/a9.txt")) },
                     &out, &err),
            int(ExitFailure));
        // The workbook path here is the texts folder itself, so saving fails. The error is
        // reported with this header before the cause, and the status is a failure.
        QVERIFY(err.contains(QStringLiteral("The tables could not be saved.\n See the error below:\n")));
    }

    // More texts than a store table has columns for (1,994 in the type
    // table): the type and headword tables are written all the same, each
    // text its own column.
    void moreTextsThanAStoreTableHolds()
    {
        // 2000 exceeds the 1,994 columns named in the comment above, so the test crosses that
        // limit.
        constexpr int kTexts = 2000;
        // Text i holds "the", "went" and a word of its own, spelled in letters from i.
        const auto ownWord = [](int i) {
            // The prefix keeps every own word away from "the" and "went".
            QByteArray word("zqx");
            // Appends base-26 digits of i, least significant first. The size check forces one
            // letter for i = 0, giving "zqxa". i = 27 gives 'b' then 'b': "zqxbb". Each i yields a
            // different word.
            for (int n = i; n > 0 || word.size() == 3; n /= 26)
                word += char('a' + n % 26);
            return word;
        };
        QStringList texts;
        for (int i = 0; i < kTexts; ++i)
            texts << write(
                QStringLiteral("many/t%1.txt").arg(i, 4, 10, QLatin1Char('0')), "The " + ownWord(i) + " went.\n");
        QString out, err;
        const QString folder = path(QStringLiteral("many-out"));
        QCOMPARE(run(QStringList { QStringLiteral("stats"), QStringLiteral("--out"), folder } + texts, &out, &err),
            int(ExitOk));
        QCOMPARE(err, QString());

        for (const char *table : { "stats_types", "stats_headwords" }) {
            // Each table ends with an empty line plus the final newline, so split gives two empty
            // entries after the rows. The same layout makes the input-file table hold 2000 + 3
            // newlines: header, one row per text, TOTAL and the blank line.
            const QList<QByteArray> lines
                = TestSupport::readFile(QDir(folder).filePath(QString::fromLatin1(table) + QStringLiteral(".tsv")))
                      .split('\n');
            // The fixed columns before the per-file ones: row_id, type, headword, level, freq and
            // range for types. The headword table has no type column, so it has 5.
            const int fixed = QByteArray(table) == "stats_types" ? 6 : 5;
            // The header, a row for "the", for "went" (or its headword) and for
            // each text's own word, and one empty line at the end.
            QCOMPARE(lines.size(), 1 + 2 + kTexts + 2);
            const QList<QByteArray> header = lines.first().split('\t');
            QCOMPARE(header.size(), fixed + kTexts);
            QCOMPARE(header.last(), QByteArray("file_2000_freq"));
            QMap<QByteArray, QList<QByteArray>> byWord;
            // Stops before the two empty trailing entries. Row ids must run 1, 2, … in file order.
            for (qsizetype r = 1; r < lines.size() - 2; ++r) {
                const QList<QByteArray> cells = lines.at(r).split('\t');
                QCOMPARE(cells.size(), fixed + kTexts);
                QCOMPARE(cells.first(), QByteArray::number(r));
                // Column 1 is the type or the headword. With no lists, every headword equals its
                // type, so both tables give the same keys.
                byWord.insert(cells.at(1), cells);
            }
            QCOMPARE(byWord.size(), kTexts + 2);
            const QList<QByteArray> the = byWord.value("the");
            // The two columns just before the file columns are freq and range. "the" occurs once
            // in each of the 2000 texts.
            QCOMPARE(the.mid(fixed - 2, 2), (QList<QByteArray> { "2000", "2000" }));
            QCOMPARE(the.mid(fixed), QList<QByteArray>(kTexts, "1"));
            // Samples texts at both ends and on either side of index 1994. Each own word must show
            // a single 1 in its own file's column only.
            for (const int i : { 0, 1, 1993, 1994, 1999 }) {
                const QList<QByteArray> cells = byWord.value(ownWord(i));
                QVERIFY2(cells.size() == fixed + kTexts, ownWord(i).constData());
                QCOMPARE(cells.mid(fixed - 2, 2), (QList<QByteArray> { "1", "1" }));
                QList<QByteArray> counts(kTexts, "0");
                counts[i] = "1";
                QCOMPARE(cells.mid(fixed), counts);
            }
        }
        // A row per text and the total.
        QCOMPARE(TestSupport::readFile(QDir(folder).filePath(QStringLiteral("stats_input_files.tsv"))).count('\n'),
            1 + kTexts + 1 + 1);
    }

    // --xlsx and --out make a missing folder; one that cannot be made is
    // reported before any text is read.
    void outputFolders_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("target"); // below the folder to make
        QTest::addColumn<QString>("written");
        QTest::newRow("xlsx") << QStringLiteral("--xlsx") << QStringLiteral("r.xlsx") << QStringLiteral("r.xlsx");
        QTest::newRow("out") << QStringLiteral("--out") << QString() << QStringLiteral("stats_types.tsv");
    }

    void outputFolders()
    {
        QFETCH(QString, option);
        QFETCH(QString, target);
        QFETCH(QString, written);
        const QString text = write(QStringLiteral("f/one.txt"), "the dog\n");
        const QString bad = write(QStringLiteral("f/bad.txt"), "caf\xe9\n");
        // option.mid(2) drops the leading "--", so the folders are f/xlsx/a/b and f/out/a/b,
        // neither of which exists yet.
        const QString folder = path(QStringLiteral("f/") + option.mid(2) + QStringLiteral("/a/b"));
        QString out, err;
        // For --out the target is empty, so the argument is the folder path with a trailing slash.
        QCOMPARE(run({ QStringLiteral("stats"), option, folder + QLatin1Char('/') + target, text }, &out, &err),
            int(ExitOk));
        QVERIFY2(QFileInfo(folder + QLatin1Char('/') + written).isFile(), qPrintable(err));

        // A regular file, so no folder can be created beneath it.
        const QString blocker = write(QStringLiteral("f/blocker"), "a file, not a folder");
        err.clear();
        QCOMPARE(
            run({ QStringLiteral("stats"), option, blocker + QStringLiteral("/sub/") + target, text, bad }, &out, &err),
            int(ExitFailure));
        // Also passing bad.txt shows the order of steps. The folder error must appear and no
        // "cannot read" message may follow, so the run stops before any text is read.
        QVERIFY2(err.contains(QStringLiteral("cannot create the folder '%1/sub").arg(blocker)), qPrintable(err));
        QVERIFY2(!err.contains(QStringLiteral("cannot read")), qPrintable(err));
    }

    // The number of threads changes how fast, never what comes out: the six
    // tables, the workbook, the messages (a text that cannot be read in the
    // middle) and the status.
    void jobsGiveTheSameOutputs_data()
    {
        QTest::addColumn<QString>("jobs");
        QTest::newRow("2") << QStringLiteral("2");
        QTest::newRow("8") << QStringLiteral("8");
    }
    void jobsGiveTheSameOutputs()
    {
        QFETCH(QString, jobs);
        // "Went" differs in case from the list's "went", and the last entry is a non-ASCII word,
        // so case folding is exercised with several threads.
        const QList<QByteArray> words { "go", "goes", "Went", "the", "dog", "dogs", "cat", "uh", "caf\xc3\xa9" };
        QStringList arguments { QStringLiteral("--list"), write(QStringLiteral("j/first.txt"), "go\tgoes\twent\nthe\n"),
            QStringLiteral("--list"), write(QStringLiteral("j/second.txt"), "dog\tdogs\n"),
            QStringLiteral("--ignore-word"), QStringLiteral("uh") };
        // Text i holds (i·37) mod 50 words: i = 0 is empty and i = 1 has 37. Word k is words[(i·7
        // + k²) mod 9], and every ninth word ends a line with a full stop.
        for (int i = 0; i < 36; ++i) {
            QByteArray text;
            for (int k = 0; k < (i * 37) % 50; ++k)
                text += words.at((i * 7 + k * k) % words.size()) + (k % 9 == 8 ? ".\n" : " ");
            // t18 sits in the middle of the 36 texts. Its error message must appear in the same
            // place whether one thread runs or several.
            if (i == 18)
                text = "caf\xe9\n";
            arguments << write(QStringLiteral("j/texts/t%1.txt").arg(i), text);
        }
        // Passing the last text twice checks that duplicates are dropped the same way with any
        // thread count.
        arguments << arguments.last();
        // Each thread count writes its tables and workbook into its own folder, j/out1 or j/out2
        // or j/out8, so the outputs can be compared afterwards.
        const auto runWith = [&](const QString &threads, QString &err) {
            const QString folder = path(QStringLiteral("j/out") + threads);
            QString out;
            const int status
                = run(QStringList { QStringLiteral("stats"), QStringLiteral("--jobs"), threads, QStringLiteral("--out"),
                          folder, QStringLiteral("--xlsx"), folder + QStringLiteral("/all.xlsx") }
                        + arguments,
                    &out, &err);
            return status;
        };
        QString oneErr, manyErr;
        QCOMPARE(runWith(QStringLiteral("1"), oneErr), int(ExitFailure));
        QCOMPARE(runWith(jobs, manyErr), int(ExitFailure));
        QCOMPARE(oneErr.count(QStringLiteral("cannot read '")), 1);
        QVERIFY2(oneErr.contains(path(QStringLiteral("j/texts/t18.txt"))), qPrintable(oneErr));
        // Standard error from the multi-threaded run must match the single-threaded one character
        // for character, order included.
        QCOMPARE(manyErr, oneErr);
        // Walks every table that statsTables lists. Each must be non-empty with one thread and
        // byte-identical with more.
        for (const StatsTableInfo &info : statsTables()) {
            const QString file = info.table + QStringLiteral(".tsv");
            const QByteArray one = TestSupport::readFile(path(QStringLiteral("j/out1/") + file));
            QVERIFY2(!one.isEmpty(), qPrintable(file));
            QVERIFY2(TestSupport::readFile(path(QStringLiteral("j/out") + jobs + QLatin1Char('/') + file)) == one,
                qPrintable(file));
        }
        // A workbook holds the time it was written: its sheets are compared.
        const auto sheets = [&](const QString &threads) {
            QProcess reader;
            reader.start(TestSupport::python(),
                { TestSupport::dataPath(QStringLiteral("scripts/read_workbook.py")),
                    path(QStringLiteral("j/out") + threads + QStringLiteral("/all.xlsx")) });
            // An empty result on timeout or a non-zero exit. The check for a sheet title above
            // keeps two failed reads from comparing equal.
            return reader.waitForFinished(60000) && reader.exitCode() == 0 ? reader.readAllStandardOutput()
                                                                           : QByteArray();
        };
        const QByteArray oneSheets = sheets(QStringLiteral("1"));
        QVERIFY(oneSheets.contains("Input File Headword Stats"));
        QCOMPARE(sheets(jobs), oneSheets);
    }

    void jobsOutOfBoundsAreRefused_data()
    {
        QTest::addColumn<QString>("jobs");
        QTest::newRow("none") << QStringLiteral("0");
        QTest::newRow("negative") << QStringLiteral("-1");
        QTest::newRow("not a number") << QStringLiteral("x");
        // 256 is the highest accepted value, so 257 is just past the limit.
        QTest::newRow("past the most") << QStringLiteral("257");
        QTest::newRow("a fraction") << QStringLiteral("1.5");
    }
    void jobsOutOfBoundsAreRefused()
    {
        QFETCH(QString, jobs);
        const QString text = write(QStringLiteral("b/one.txt"), "the dog\n");
        const QString folder = path(QStringLiteral("b/out"));
        QString out, err;
        // A bad --jobs value is a usage error, reported under the command's name.
        QCOMPARE(run({ QStringLiteral("stats"), QStringLiteral("--jobs"), jobs, QStringLiteral("--out"), folder, text },
                     &out, &err),
            int(ExitUsage));
        QVERIFY2(
            err.startsWith(QStringLiteral("tallymere-cli stats: --jobs takes a number of threads from 1 to 256\n")),
            qPrintable(err));
        QVERIFY(out.isEmpty());
        // Refused before any output folder is created.
        QVERIFY(!QFileInfo::exists(folder));
    }

    void validate()
    {
        // run is a headword in one.txt and again in three.txt. go is a headword in one.txt and a
        // member of Went's family in two.txt.
        const QString one = write(QStringLiteral("v/one.txt"), "go\tgoes\nrun\n");
        const QString two = write(QStringLiteral("v/two.txt"), "Went\tgo\n");
        const QString three = write(QStringLiteral("v/three.txt"), "run\truns\n");
        QString out, err;
        // The L numbers follow the --list order here: three is L1, one is L2 and two is L3.
        QCOMPARE(run({ QStringLiteral("validate"), QStringLiteral("--list"), three, QStringLiteral("--list"), one,
                         QStringLiteral("--list"), two },
                     &out, &err),
            int(ExitOk));
        // Each duplicated entry lists every headword it falls under with its list, then the levels
        // involved. Without --case-sensitive, Went is shown lower-cased.
        QCOMPARE(out,
            QStringLiteral("ID\tEntry\tHeadword(s)\tLevel Lists\n1\trun\trun [L1], run [L2]\t1, 2\n"
                           "2\tgo\tgo [L2], went [L3]\t2, 3\n\n"));
        out.clear();
        const QString result = path(QStringLiteral("v/result.tsv"));
        // With --case-sensitive, Went keeps its case. It sorts before go because uppercase letters
        // come first in code-point order.
        QCOMPARE(run({ QStringLiteral("validate"), QStringLiteral("--list"), one, QStringLiteral("--list"), two,
                         QStringLiteral("--case-sensitive"), QStringLiteral("--out"), result },
                     &out, &err),
            int(ExitOk));
        QVERIFY(out.isEmpty());
        QCOMPARE(TestSupport::readFile(result),
            QByteArray("ID\tEntry\tHeadword(s)\tLevel Lists\n1\tgo\tWent [L2], go [L1]\t1, 2\n\n"));
        // A missing list makes validation fail with this message.
        QCOMPARE(run({ QStringLiteral("validate"), QStringLiteral("--list"), one, QStringLiteral("--list"), three,
                         QStringLiteral("--list"), path(QStringLiteral("v/missing.txt")) },
                     &out, &err),
            int(ExitFailure));
        QVERIFY(err.contains(QStringLiteral("The following file could not be read during validation.")));
        // Lists it could not read are named in the report too, never called correct.
        out.clear();
        const QString missing = path(QStringLiteral("v/missing.txt"));
        const QString report = path(QStringLiteral("v/report.txt"));
        QCOMPARE(run({ QStringLiteral("validate"), QStringLiteral("--list"), two, QStringLiteral("--list"), missing,
                         QStringLiteral("--list"), three, QStringLiteral("--out"), report },
                     &out, &err),
            int(ExitFailure));
        // When a report is written to --out, the unreadable list is named there too. The readable
        // lists are reported without duplicates, not as correct.
        QCOMPARE(TestSupport::readFile(report),
            "No duplicates were found in the level lists that could be read.\n"
            "1 of the 3 level lists could not be read and were not checked.\nNot read: "
                + missing.toUtf8() + "\n");
        out.clear();
        // A single readable list with no entry repeated.
        QCOMPARE(run({ QStringLiteral("validate"), QStringLiteral("--list"), one }, &out, &err), int(ExitOk));
        QCOMPARE(out, QStringLiteral("All level lists are correct.\n"));
        // An unknown option is a usage error.
        QCOMPARE(run({ QStringLiteral("validate"), QStringLiteral("--bogus") }, &out, &err), int(ExitUsage));
    }

    // An invalid --token-definition, or an empty one (which would find no
    // token in any text), is one usage error before any text is read or any
    // file written.
    void invalidTokenDefinition_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("definition");
        QTest::addColumn<QString>("reason");
        // @TEXT@ and @OUT@ are replaced in the test with real paths. The stats row names the text
        // twice, yet only one error may appear.
        const QStringList stats { QStringLiteral("stats"), QStringLiteral("--out"), QStringLiteral("@OUT@"),
            QStringLiteral("@TEXT@"), QStringLiteral("@TEXT@") };
        const QStringList toStandardOutput { QStringLiteral("stats"), QStringLiteral("@TEXT@") };
        const QStringList exportLists { QStringLiteral("export-lists"), QStringLiteral("--format=rows"),
            QStringLiteral("--out"), QStringLiteral("@OUT@") };
        const QStringList profile { QStringLiteral("profile"), QStringLiteral("--out"), QStringLiteral("@OUT@"),
            QStringLiteral("@TEXT@") };
        // An unclosed bracket. The reason must give offset 2, the end of the two-character string.
        const QString invalid = QStringLiteral("[a");
        const QString offset = QStringLiteral("at offset 2");
        QTest::newRow("stats") << stats << invalid << offset;
        QTest::newRow("stats to standard output") << toStandardOutput << invalid << offset;
        QTest::newRow("export-lists") << exportLists << invalid << offset;
        const QString empty = QStringLiteral("the token definition is empty");
        QTest::newRow("stats, empty") << stats << QString() << empty;
        QTest::newRow("stats to standard output, empty") << toStandardOutput << QString() << empty;
        QTest::newRow("profile, empty") << profile << QString() << empty;
    }

    void invalidTokenDefinition()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, definition);
        QFETCH(QString, reason);
        const QString text = write(QStringLiteral("t/one.txt"), "the dog\n");
        const QString folder = path(QStringLiteral("t/out"));
        arguments.replaceInStrings(QStringLiteral("@TEXT@"), text);
        arguments.replaceInStrings(QStringLiteral("@OUT@"), folder);
        // The definition is added last, after all other arguments, and an empty string still
        // counts as a given value.
        arguments << QStringLiteral("--token-definition") << definition;
        QString out, err;
        QCOMPARE(run(arguments, &out, &err), int(ExitUsage));
        QVERIFY(out.isEmpty());
        // Exactly one message for the option, however many texts are named.
        QCOMPARE(err.count(QStringLiteral("--token-definition: ")), 1);
        QVERIFY2(err.contains(reason), qPrintable(err));
        QVERIFY2(!err.contains(QStringLiteral("cannot read")), qPrintable(err));
        // Checked before anything is written: no output folder may exist.
        QVERIFY(!QFileInfo::exists(folder));
    }

    void exportLists()
    {
        // Zebra has no other forms, while go and apple each have two.
        const QString list = write(QStringLiteral("e/level.1.txt"), "go\tgoes\nZebra\napple\tapples\n");
        const QString folder = path(QStringLiteral("e/out"));
        QString out, err;
        QCOMPARE(run({ QStringLiteral("export-lists"), QStringLiteral("--list"), list,
                         QStringLiteral("--case-sensitive"), QStringLiteral("--ignore-word"), QStringLiteral("uh"),
                         QStringLiteral("--format"), QStringLiteral("trees"), QStringLiteral("--out"), folder },
                     &out, &err),
            int(ExitOk));
        QVERIFY(out.isEmpty());
        // The trees format names the output after the list file. Headwords are in code-point
        // order, so Zebra comes first with case kept. A headword with forms is followed by every
        // form on a tab-indented line, the headword included.
        QCOMPARE(TestSupport::readFile(folder + QStringLiteral("/level.1.txt")),
            QByteArray("Zebra\napple\n\tapple\n\tapples\ngo\n\tgo\n\tgoes\n"));
        // The ignore word is exported as a list file of its own.
        QCOMPARE(TestSupport::readFile(folder + QStringLiteral("/ignore_list.txt")), QByteArray("uh\n"));

        // A folder that cannot be made is reported.
        const QString blocker = write(QStringLiteral("e/blocker"), "a file, not a folder");
        // The blocker is a file, so the folder under it cannot be made and the run fails.
        QCOMPARE(run({ QStringLiteral("export-lists"), QStringLiteral("--list"), list, QStringLiteral("--format=rows"),
                         QStringLiteral("--out"), blocker + QStringLiteral("/sub") },
                     &out, &err),
            int(ExitFailure));
        QVERIFY(err.contains(QStringLiteral("cannot create the folder")));
        // A format value of table, with no list given, is a usage error.
        QCOMPARE(run({ QStringLiteral("export-lists"), QStringLiteral("--format"), QStringLiteral("table"),
                         QStringLiteral("--out"), folder },
                     &out, &err),
            int(ExitUsage));
    }

    // An unreadable level list is reported and the others are used, yet the run
    // cannot count as a success.
    void unreadableLevelListFailsAfterTheRest_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("written"); // a file the run still writes
        QTest::newRow("profile") << QStringLiteral("profile") << QStringLiteral("words.tsv");
        QTest::newRow("stats") << QStringLiteral("stats") << QStringLiteral("stats_types.tsv");
        QTest::newRow("export-lists") << QStringLiteral("export-lists") << QStringLiteral("good.txt");
    }

    void unreadableLevelListFailsAfterTheRest()
    {
        QFETCH(QString, command);
        QFETCH(QString, written);
        const QString good = write(QStringLiteral("u/good.txt"), "cat\n");
        // bad.txt holds bytes that cannot be read and missing.txt does not exist. Only good.txt
        // can be used.
        const QString bad = write(QStringLiteral("u/bad.txt"), "caf\xe9\n");
        const QString missing = path(QStringLiteral("u/missing.txt"));
        const QString text = write(QStringLiteral("u/text.txt"), "The cat sat.\n");
        const QString folder = path(QStringLiteral("u/out-") + command);
        QStringList arguments { command, QStringLiteral("--list"), good, QStringLiteral("--list"), bad,
            QStringLiteral("--list"), missing, QStringLiteral("--out"), folder };
        // export-lists takes no texts but needs a format. The other two commands get the text.
        if (command == QLatin1String("export-lists"))
            arguments += { QStringLiteral("--format"), QStringLiteral("rows") };
        else
            arguments += text;
        QString out, err;
        // The run fails because two lists could not be read, even though output is written.
        QCOMPARE(run(arguments, &out, &err), int(ExitFailure));
        QVERIFY2(
            err.contains(QStringLiteral("Warning: ")) && err.contains(bad) && err.contains(missing), qPrintable(err));
        // Output built from good.txt alone is still written, so it contains cat.
        QVERIFY2(TestSupport::readFile(folder + QLatin1Char('/') + written).contains("cat"), qPrintable(err));
    }

    void help()
    {
        // Each command's own help must succeed and start with its usage line.
        for (const char *command : { "stats", "validate", "export-lists" }) {
            QString out, err;
            QCOMPARE(run({ QString::fromUtf8(command), QStringLiteral("--help") }, &out, &err), int(ExitOk));
            QVERIFY(out.startsWith(QStringLiteral("Usage: tallymere-cli ") + QString::fromUtf8(command)));
        }
        QString out, err;
        // The top-level help names the export-lists command.
        QCOMPARE(run({ QStringLiteral("--help") }, &out, &err), int(ExitOk));
        QVERIFY(out.contains(QStringLiteral("export-lists")));
    }

    void realBinary()
    {
        const QString text = write(QStringLiteral("bin/t.txt"), "the dog\n");
        QProcess process;
        // TALLYMERE_CLI_PATH is a build-time macro holding the executable's path. This checks the
        // real program, not just the in-process runner.
        process.start(QStringLiteral(TALLYMERE_CLI_PATH), { QStringLiteral("stats"), text });
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 0);
        QVERIFY(process.readAllStandardError().isEmpty()); // no progress when not on a terminal
        const QByteArray coverage = process.readAllStandardOutput();
        QVERIFY(coverage.startsWith("row_id\tlist_name\tlevel\t"));
        // With no lists, "the" and "dog" are both out of list: 2 tokens, 2 types and 2 headwords,
        // all at 100%.
        QVERIFY(coverage.endsWith("\tTOTAL\t\t2\t100.0\t100.0\t2\t100.0\t100.0\t2\t100.0\t100.0\n\n"));
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestStatsCommand)
#include "test_statscommand.moc"
