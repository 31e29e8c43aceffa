/*
 * Runs the stats command of tallymere-cli through CliRun::run in two ways and compares them: once
 * over a whole corpus, and as shards written to partial files and then joined with --merge.
 * initTestCase builds a baseline set of four partials of a six-text corpus. It also builds sets
 * made with other lists, other settings, another shard count or other texts, plus damaged copies,
 * all under one temporary folder. The later test functions reach these files only by path, so the
 * rows of refusals_data name files that initTestCase must already have written.
 */
#include "CliCommand.h"
#include "CliRun.h"

#include "config/Settings.h"
#include "statistics/StatsTables.h"

#include <SQLiteCpp/Database.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"

using namespace tallymere;
using CliRun::run;

// tallymere-cli stats --shard and --merge: the shards of a corpus merged give
// the tables of one run over it, and a set of partials that is not one
// corpus's is refused.
class TestStatsShards : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Turns a name relative to the temporary folder into its full path without touching the disk;
    // the rows of refusals_data use it to name partials that shards() wrote earlier.
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString write(const QString &name, const QByteArray &bytes)
    {
        // Writes through TestSupport::writeFile into the temporary folder and returns the path it
        // gives back, which callers pass straight to the command line.
        return TestSupport::writeFile(m_dir.path(), name, bytes);
    }

    // Two lists and an ignore word.
    QStringList listOptions()
    {
        // Each line holds one or more tab-separated words.
        const QString first = write(QStringLiteral("lists/first.txt"), "go\tgoes\twent\nthe\nbe\tis\twas\n");
        const QString second = write(QStringLiteral("lists/second.txt"), "dog\tdogs\ncat\tcats\n");
        // The refusal of other lists expects the names first, second and ignore_list, so these
        // file names and the ignore word are part of what that row compares.
        return { QStringLiteral("--list"), first, QStringLiteral("--list"), second, QStringLiteral("--ignore-word"),
            QStringLiteral("uh") };
    }

    // count texts of words drawn from the lists and beyond, in upper and lower
    // case, in a folder of their own: text 3 is empty and text 7 cannot be
    // read (not UTF-8), when there are that many.
    QStringList corpus(const QString &folder, int count)
    {
        // Words from the lists, upper-case forms of them, the ignore word "uh" and words in no
        // list, so the tables get rows of every kind.
        static const char *const words[] = { "the", "The", "dog", "DOGS", "went", "go", "goes", "is", "was", "be",
            "cat", "cats", "uh", "zebra", "Zebra", "quokka", "walrus", "an", "a", "ran", "cafe", "x" };
        // 22 words; the draw below takes its index modulo this count.
        constexpr int kWords = sizeof(words) / sizeof(*words);
        // Starts afresh on every call, so the nth text of one folder has the same bytes as the nth
        // text of any other folder, and the corpus is the same on every run.
        quint32 state = 12345;
        QStringList texts;
        for (int i = 1; i <= count; ++i) {
            QByteArray text;
            // A lone byte that is not UTF-8 before a valid word; mergeEqualsOneRun expects the
            // refusal of this text whenever there are at least seven texts.
            if (i == 7) {
                text = "caf\xe9 went\n";
            } else if (i != 3) {
                // Lengths vary with i: text 1 gets 3 + 7 = 10 words, text 6 gets 3 + 42 % 41 = 4,
                // and text 40 gets 3 + 280 % 41 = 37.
                const int length = 3 + i * 7 % 41;
                for (int w = 0; w < length; ++w) {
                    // A fixed multiply-and-add on unsigned 32-bit state that wraps on overflow;
                    // the bits above the lowest 16 pick the word.
                    state = state * 1103515245u + 12345u;
                    text += words[(state >> 16) % kWords];
                    // Every ninth word ends its line with a full stop, so a text is split into
                    // sentences of nine words; the other words are followed by a space.
                    text += (w % 9 == 8) ? ".\n" : " ";
                }
            }
            // Text 3 is still written, as an empty file, so the run sees a text with no tokens.
            texts << write(QStringLiteral("%1/t%2.txt").arg(folder).arg(i), text);
        }
        return texts;
    }

    // The partials of every shard of the texts, made with the options.
    QStringList shards(const QString &folder, int count, const QStringList &options, const QStringList &texts)
    {
        // Holds every partial path whether or not its run succeeded; initTestCase checks that the
        // baseline files exist.
        QStringList partials;
        for (int k = 1; k <= count; ++k) {
            // Named part-k inside the folder, the scheme the part lambda of refusals_data
            // rebuilds.
            const QString partial = path(QStringLiteral("%1/part-%2.tlypartial").arg(folder).arg(k));
            QString out, err;
            // The shard is given as K/N, e.g. "2/4", with the same options and the whole list of
            // texts for every k; which texts a shard takes is left to the command.
            const int status = run(QStringList { QStringLiteral("stats"), QStringLiteral("--shard"),
                                       QStringLiteral("%1/%2").arg(k).arg(count), QStringLiteral("--partial"), partial }
                    + options + texts,
                &out, &err);
            // A failed shard only warns and the test goes on; the merge or a later check then
            // shows what went wrong.
            if (status != ExitOk)
                qWarning("shard %d of %d: %s", k, count, qPrintable(err));
            partials << partial;
        }
        return partials;
    }

    // Every part of a workbook, byte for byte, but for the time it was written
    // (two runs a second apart differ there alone).
    static QByteArray workbookParts(const QString &path)
    {
        // A Python child process opens the .xlsx as a zip and prints each member name followed by
        // its bytes. Every timestamp in the yyyy-mm-ddThh:mm:ssZ form is replaced by TIME.
        QProcess reader;
        reader.start(TestSupport::python(),
            { QStringLiteral("-c"),
                QStringLiteral("import re, sys, zipfile\n"
                               "z = zipfile.ZipFile(sys.argv[1])\n"
                               "for name in z.namelist():\n"
                               "    data = re.sub(rb'\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ', b'TIME', "
                               "z.read(name))\n"
                               "    sys.stdout.buffer.write(name.encode() + b'\\n' + data + b'\\n')\n"),
                path });
        // On a timeout of 60 s or a non-zero exit, Python's error output is returned in place of
        // the parts, so the failed read shows up in the comparison.
        if (!reader.waitForFinished(60000) || reader.exitCode() != 0)
            return reader.readAllStandardError();
        return reader.readAllStandardOutput();
    }

    // The partials of initTestCase: four shards of a small corpus, and
    // partials that do not belong with them.
    QStringList m_partials;

private Q_SLOTS:
    // Settings are global, so each test function starts from the defaults and settings changed in
    // one test do not carry into the next.
    void init() { Settings::reset_to_defaults(); }

    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Six texts: text 3 is empty and there is no text 7, so none of them is the unreadable
        // one.
        const QStringList texts = corpus(QStringLiteral("small"), 6);
        // The baseline set: four partials of the six texts made with the two lists and the ignore
        // word. damagedCounts and most refusal rows build on it.
        m_partials = shards(QStringLiteral("small-parts"), 4, listOptions(), texts);
        // Only existence is checked here; whether the partials merge is left to the tests.
        for (const QString &partial : std::as_const(m_partials))
            QVERIFY2(QFileInfo::exists(partial), qPrintable(partial));

        // A single list named other, so its shards differ from the baseline in the level lists
        // alone.
        const QString other = write(QStringLiteral("lists/other.txt"), "go\tgoes\n");
        shards(QStringLiteral("other-lists"), 4, { QStringLiteral("--list"), other }, texts);
        // The same lists with one setting changed.
        shards(QStringLiteral("other-settings"), 4, listOptions() << QStringLiteral("--case-sensitive"), texts);
        // Three shards of the same texts, for the row where the shard counts disagree.
        shards(QStringLiteral("three"), 3, listOptions(), texts);
        // Seven texts, one more than the baseline, with extra/t1.txt last.
        shards(QStringLiteral("more-texts"), 4, listOptions(), texts + corpus(QStringLiteral("extra"), 1));
        QStringList otherTexts = texts;
        // Still six texts, but the last is replaced by other/t1.txt, which has the bytes of
        // small/t1.txt under another path. The expected refusal is therefore of another list of
        // texts, not of another count.
        otherTexts.last() = corpus(QStringLiteral("other"), 1).first();
        shards(QStringLiteral("other-texts"), 4, listOptions(), otherTexts);

        QFile whole(m_partials.at(0));
        QVERIFY(whole.open(QIODevice::ReadOnly));
        const QByteArray bytes = whole.readAll();
        // Half the bytes of the baseline's first partial: a file cut short, for the truncated row.
        write(QStringLiteral("truncated.tlypartial"), bytes.left(bytes.size() / 2));
        QByteArray flipped = bytes;
        // The header of the second page: its kind and its cells.
        for (qsizetype i = 4096; i < qMin<qsizetype>(flipped.size(), 4096 + 12); ++i)
            flipped[i] = char(~flipped[i]);
        // Twelve bytes from offset 4096 inverted bit by bit; the size stays the same, so only a
        // check of the content can find the damage.
        write(QStringLiteral("flipped.tlypartial"), flipped);
        // A byte copy of shard 2 under another name, so a merge sees the same shard from two
        // paths.
        write(QStringLiteral("copy-of-2.tlypartial"), TestSupport::readFile(m_partials.at(1)));
    }

    // Shards merged in any order give every table of one run byte for byte,
    // the workbook too, and the same report of the text that cannot be read.
    void mergeEqualsOneRun_data()
    {
        QTest::addColumn<int>("texts");
        QTest::addColumn<int>("shardCount");
        // Forty texts include the unreadable seventh, so both runs end in failure and must report
        // it alike.
        QTest::newRow("40 texts in 4 shards") << 40 << 4;
        // With five shards of three texts, at least two shards hold no text, and their partials
        // must still merge.
        QTest::newRow("3 texts in 5 shards, two of them empty") << 3 << 5;
        // A single shard, 1/1, merged alone.
        QTest::newRow("one shard") << 9 << 1;
    }
    void mergeEqualsOneRun()
    {
        QFETCH(int, texts);
        QFETCH(int, shardCount);
        const QString name = QStringLiteral("equal-%1-%2").arg(texts).arg(shardCount);
        const QStringList corpusTexts = corpus(name + QStringLiteral("/texts"), texts);
        const QStringList options = listOptions();

        QString oneOut, oneErr;
        const QString one = path(name + QStringLiteral("/one"));
        // The reference: one stats run over all texts, writing the TSV tables into one and a
        // workbook into one/all.xlsx.
        const int oneStatus = run(QStringList { QStringLiteral("stats"), QStringLiteral("--out"), one,
                                      QStringLiteral("--xlsx"), one + QStringLiteral("/all.xlsx") }
                + options + corpusTexts,
            &oneOut, &oneErr);
        // Text 7 exists only when texts >= 7, and its refusal makes the run exit with failure;
        // otherwise the run must succeed.
        QCOMPARE(oneStatus, texts >= 7 ? int(ExitFailure) : int(ExitOk));

        QStringList partials = shards(name + QStringLiteral("/parts"), shardCount, options, corpusTexts);
        // The partials are passed in reverse order, so the comparison with the one run also checks
        // that their order does not matter.
        std::reverse(partials.begin(), partials.end());
        QString out, err;
        const QString merged = path(name + QStringLiteral("/merged"));
        // The merge gets no lists or options; it has to take them from the partials.
        const int status
            = run(QStringList { QStringLiteral("stats"), QStringLiteral("--out"), merged, QStringLiteral("--xlsx"),
                      merged + QStringLiteral("/all.xlsx"), QStringLiteral("--merge") }
                    + partials,
                &out, &err);
        QCOMPARE(status, oneStatus);
        // The same error text, so the merge reports the unreadable text exactly as the one run
        // did.
        QCOMPARE(err, oneErr);
        if (texts >= 7)
            QVERIFY2(err.contains(QStringLiteral("cannot read '%1'").arg(corpusTexts.at(6))), qPrintable(err));

        // One TSV per table listed by statsTables(), named after its table field.
        for (const StatsTableInfo &info : statsTables()) {
            const QString file = info.table + QStringLiteral(".tsv");
            const QByteArray expected = TestSupport::readFile(QDir(one).filePath(file));
            // More than two lines, so the comparison is never between two near-empty files that
            // would match anyway.
            QVERIFY2(expected.count('\n') > 2, qPrintable(file));
            QCOMPARE(TestSupport::readFile(QDir(merged).filePath(file)), expected);
        }
        const QByteArray workbook = workbookParts(one + QStringLiteral("/all.xlsx"));
        // The reference workbook has at least six sheets, so an error message from workbookParts
        // cannot pass as the reference.
        QVERIFY(workbook.contains("xl/worksheets/sheet6.xml"));
        QCOMPARE(workbookParts(merged + QStringLiteral("/all.xlsx")), workbook);
    }

    // Each fault of a set of partials has its own message, and nothing is written.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("partials");
        QTest::addColumn<QString>("message");
        // part(folder, k) rebuilds the path shards() gave the k-th partial of a folder.
        const auto part = [this](const QString &folder, int k) {
            return path(QStringLiteral("%1/part-%2.tlypartial").arg(folder).arg(k));
        };
        const QString small = QStringLiteral("small-parts");
        // Shards 1, 2 and 4 of 4: one gap, named by its number.
        QTest::newRow("missing shard") << QStringList { part(small, 1), part(small, 2), part(small, 4) }
                                       << QStringLiteral("shard 3 of 4 is missing; nothing was merged");
        // Only shard 2 is given: the three missing shards are counted and listed in order.
        QTest::newRow("shards missing") << QStringList { part(small, 2) }
                                        << QStringLiteral("3 of the 4 shards are missing (1, 3, 4)");
        // Both paths of shard 2 are named, the baseline partial first and then its copy.
        QTest::newRow("doubled shard") << QStringList { part(small, 1), part(small, 2),
            path(QStringLiteral("copy-of-2.tlypartial")), part(small, 3), part(small, 4) }
                                       << QStringLiteral("shard 2 of 4 is given twice, as '%1' and as '%2'")
                                              .arg(part(small, 2), path(QStringLiteral("copy-of-2.tlypartial")));
        // The message names both sets of lists, the odd partial's set first; the first partial
        // given serves as the reference.
        QTest::newRow("other lists") << QStringList { part(small, 1), part(QStringLiteral("other-lists"), 2),
            part(small, 3), part(small, 4) }
                                     << QStringLiteral("'%1' was made with other level lists than '%2' (other, "
                                                       "against first, second, ignore_list)")
                                            .arg(part(QStringLiteral("other-lists"), 2), part(small, 1));
        // This partial differs only in --case-sensitive, so the lists agree and the settings check
        // is the one that reports.
        QTest::newRow("other settings") << QStringList { part(small, 1), part(small, 2),
            part(QStringLiteral("other-settings"), 3), part(small, 4) }
                                        << QStringLiteral("'%1' was made with other settings than '%2'")
                                               .arg(part(QStringLiteral("other-settings"), 3), part(small, 1));
        // Three partials, with N of 3 against the first partial's N of 4; the message names both
        // shards.
        QTest::newRow("other number of shards")
            << QStringList { part(small, 1), part(QStringLiteral("three"), 2), part(QStringLiteral("three"), 3) }
            << QStringLiteral("'%1' is shard 2 of 3, but '%2' is shard 1 of 4")
                   .arg(part(QStringLiteral("three"), 2), part(small, 1));
        // The number of texts differs, so the message gives both counts, 7 and 6.
        QTest::newRow("other list of texts")
            << QStringList { part(small, 1), part(small, 2), part(small, 3), part(QStringLiteral("more-texts"), 4) }
            << QStringLiteral("'%1' was made from a list of 7 texts, but '%2' from "
                              "a list of 6")
                   .arg(part(QStringLiteral("more-texts"), 4), part(small, 1));
        // The same count of texts but one text different, so the message has no counts.
        QTest::newRow("other texts") << QStringList { part(small, 1), part(small, 2), part(small, 3),
            part(QStringLiteral("other-texts"), 4) }
                                     << QStringLiteral("'%1' was made from another list of texts than '%2'")
                                            .arg(part(QStringLiteral("other-texts"), 4), part(small, 1));
        // Only the prefix up to the opening bracket is fixed, because refusals compares with
        // startsWith; the reason inside comes from the reader.
        QTest::newRow("truncated") << QStringList {
            path(QStringLiteral("truncated.tlypartial")), part(small, 2), part(small, 3), part(small, 4)
        } << QStringLiteral("the partial '%1' is damaged (").arg(path(QStringLiteral("truncated.tlypartial")));
        QTest::newRow("corrupt") << QStringList {
            part(small, 1), path(QStringLiteral("flipped.tlypartial")), part(small, 3), part(small, 4)
        } << QStringLiteral("the partial '%1' is damaged (").arg(path(QStringLiteral("flipped.tlypartial")));
        // A text file in a partial's place, refused for its kind rather than as damaged.
        QTest::newRow("not a partial") << QStringList { part(small, 1), path(QStringLiteral("lists/first.txt")) }
                                       << QStringLiteral("'%1' is not a partial file (one that stats --shard writes)")
                                              .arg(path(QStringLiteral("lists/first.txt")));
        // A path that is never written.
        QTest::newRow("no such file") << QStringList { path(QStringLiteral("absent.tlypartial")) }
                                      << QStringLiteral("cannot read the partial '%1': there is no such file")
                                             .arg(path(QStringLiteral("absent.tlypartial")));
    }
    void refusals()
    {
        QFETCH(QStringList, partials);
        QFETCH(QString, message);
        // A folder that no row may create.
        const QString folder = path(QStringLiteral("refused"));
        QString out, err;
        // A merge with --out only; every row must fail with ExitFailure.
        QCOMPARE(run(QStringList { QStringLiteral("stats"), QStringLiteral("--out"), folder, QStringLiteral("--merge") }
                         + partials,
                     &out, &err),
            int(ExitFailure));
        // The message follows the command prefix.
        QVERIFY2(err.startsWith(QStringLiteral("tallymere-cli stats: ") + message), qPrintable(err));
        // The whole error is one line: exactly one newline.
        QCOMPARE(err.count(QLatin1Char('\n')), 1);
        QVERIFY(out.isEmpty());
        // The output folder must not exist at all, not merely be empty.
        QVERIFY(!QFileInfo::exists(folder));
    }

    // A partial whole as SQLite sees it but whose counts do not hold together
    // fails the merge, naming it; no table is written.
    void damagedCounts_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("message");
        // Keeps the first three bytes of each text's counts, so the merge meets blobs cut short.
        QTest::newRow("counts cut short") << QStringLiteral("UPDATE partial_counts SET counts = substr(counts, 1, 3)")
                                          << QStringLiteral("the counts of text 1 are damaged");
        // Removes a word group while the counts still refer to it.
        QTest::newRow("a count of no word") << QStringLiteral("DELETE FROM partial_groups WHERE group_id = 2")
                                            << QStringLiteral("the partial counts words it does not hold");
        // Every counts blob is set to the same two bytes; this row expects the same message as a
        // blob cut short.
        QTest::newRow("a count of zero") << QStringLiteral("UPDATE partial_counts SET counts = x'0100'")
                                         << QStringLiteral("the counts of text 1 are damaged");
    }
    void damagedCounts()
    {
        QFETCH(QString, damage);
        QFETCH(QString, message);
        const QString damaged = path(QStringLiteral("damaged/part-1.tlypartial"));
        QDir().mkpath(path(QStringLiteral("damaged")));
        // QFile::copy does not overwrite an existing file, so the copy left by the previous row is
        // removed first.
        QFile::remove(damaged);
        QVERIFY(QFile::copy(m_partials.at(0), damaged));
        {
            // The inner scope closes the database before the merge opens the file.
            SQLite::Database db(damaged.toStdString(), SQLite::OPEN_READWRITE);
            // exec returns the number of rows changed; at least one must change, or the row would
            // test nothing.
            QVERIFY(db.exec(damage.toStdString()) > 0);
        }
        const QString folder = path(QStringLiteral("damaged/out"));
        QString out, err;
        // The damaged copy takes the place of shard 1 next to the untouched shards 2 to 4, so only
        // its counts can fail the merge.
        QCOMPARE(run(QStringList { QStringLiteral("stats"), QStringLiteral("--out"), folder, QStringLiteral("--merge"),
                         damaged, m_partials.at(1), m_partials.at(2), m_partials.at(3) },
                     &out, &err),
            int(ExitFailure));
        // The whole error is compared: command prefix, path, the reason from the row and the
        // advice, all on one line.
        QCOMPARE(err,
            QStringLiteral(
                "tallymere-cli stats: the partial '%1' could not be merged: %2; make it again with --shard\n")
                .arg(damaged, message));
        // The out folder holds no table.
        QVERIFY(QDir(folder).isEmpty());
    }

    // What a shard or a merge is given wrong is refused before any work.
    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // A real text, so every row has an input next to the argument that is refused.
        const QString text = write(QStringLiteral("usage/a.txt"), "the dog\n");
        const QString partial = path(QStringLiteral("usage/part.tlypartial"));
        // --partial names the input text itself; this is refused with ExitFailure rather than as a
        // usage error.
        QTest::newRow("partial is the text")
            << QStringList { QStringLiteral("--shard"), QStringLiteral("1/2"), QStringLiteral("--partial"), text, text }
            << int(ExitFailure) << QStringLiteral("refused to write '%1': it is the input '%1'").arg(text);
        // K may not exceed N.
        QTest::newRow("K above N") << QStringList { QStringLiteral("--shard"), QStringLiteral("3/2"),
            QStringLiteral("--partial"), partial, text }
                                   << int(ExitUsage)
                                   << QStringLiteral("--shard takes K/N, two whole numbers with 1 <= K <= N <= 10000, "
                                                     "not '3/2'");
        QTest::newRow("no partial") << QStringList { QStringLiteral("--shard"), QStringLiteral("1/2"), text }
                                    << int(ExitUsage) << QStringLiteral("--shard needs --partial FILE");
        QTest::newRow("no shard") << QStringList { QStringLiteral("--partial"), partial, text } << int(ExitUsage)
                                  << QStringLiteral("--partial needs --shard K/N");
        // --out has no place next to --shard.
        QTest::newRow("tables from a shard") << QStringList { QStringLiteral("--shard"), QStringLiteral("1/2"),
            QStringLiteral("--partial"), partial, QStringLiteral("--out"), path(QStringLiteral("usage/out")), text }
                                             << int(ExitUsage)
                                             << QStringLiteral("--shard writes a partial file, not tables: give --out "
                                                               "to --merge");
        // A setting given to --merge is refused.
        QTest::newRow("lists given to a merge")
            << QStringList { QStringLiteral("--merge"), partial, QStringLiteral("--case-sensitive") } << int(ExitUsage)
            << QStringLiteral("--merge takes the level lists and settings from the partials; --case-sensitive "
                              "cannot be given with it");
        QTest::newRow("merge and shard") << QStringList { QStringLiteral("--merge"), partial, QStringLiteral("--shard"),
            QStringLiteral("1/2") } << int(ExitUsage)
                                         << QStringLiteral("--merge cannot be given with --shard");
    }
    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, message);
        QString out, err;
        // Each row runs stats with its own arguments only.
        QCOMPARE(run(QStringList { QStringLiteral("stats") } + arguments, &out, &err), status);
        QVERIFY2(err.startsWith(QStringLiteral("tallymere-cli stats: ") + message), qPrintable(err));
        // No row may create the partial file, so every refusal happens before any work that would
        // write it.
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("usage/part.tlypartial"))));
    }
};

QTEST_GUILESS_MAIN(TestStatsShards)
#include "test_statsshards.moc"
