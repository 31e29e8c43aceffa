/*
 * Tests the headword list reader on text and on files. It checks whether a text counts as a plain
 * list without word forms, how plain lists keep forms given by tabs or indentation, and how CSV
 * profiles split into per-level lists with generated names. It also checks which profile faults
 * are reported, and how reading several files merges profile levels of the same name. Each test
 * passes literal text or temporary files to the reader and compares the returned lists or error
 * text.
 */
#include "families/HeadwordListReader.h"

#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"

using namespace tallymere;

class TestHeadwordListReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void noWordForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("plain");
        // Carriage returns, trailing or leading spaces and blank lines add no forms, so this text
        // still counts as plain.
        QTest::newRow("headwords") << QStringLiteral("go\r\nstop  \n\n  child\n") << true;
        // A tab followed by a word on the same line marks a given form.
        QTest::newRow("a family line") << QStringLiteral("go\nstop\tstops\n") << false;
        QTest::newRow("an indented form") << QStringLiteral("stop\n\tstops\n") << false;
        // A tab followed only by whitespace gives no form, so the text stays plain.
        QTest::newRow("a trailing tab is no form") << QStringLiteral("go\t \nstop\n") << true;
        // Text of whitespace alone has no headword and is not taken as plain.
        QTest::newRow("empty") << QStringLiteral(" \n\t\n") << false;
    }

    void noWordForms()
    {
        QFETCH(QString, text);
        QFETCH(bool, plain);
        QCOMPARE(HeadwordListReader::hasNoWordForms(text), plain);
    }

    void plainListKeepsGivenForms()
    {
        // The indented "stopped" line joins the headword above it, "stop", after "stops" from the
        // same line; spaces around "go", the trailing tab and the blank line add nothing.
        const HeadwordList list = HeadwordListReader::readPlainList(
            QStringLiteral("l.txt"), QStringLiteral(" go \nstop\tstops\t\n\n\tstopped\n"));
        QCOMPARE(list.entries.size(), 2);
        QCOMPARE(list.entries.at(0), (HeadwordEntry { QStringLiteral("go"), QString(), {} }));
        QCOMPARE(list.entries.at(1),
            (HeadwordEntry {
                QStringLiteral("stop"), QString(), { QStringLiteral("stops"), QStringLiteral("stopped") } }));
    }

    // Quoted cells, levels in code-point order, file names no cell can steer.
    void profile()
    {
        // The "short,row" line lacks a level cell and the ",noun,A2" line lacks a headword;
        // neither makes a level, since no A2 list appears among the three.
        const QString text = QStringLiteral("Headword,POS,CEFR,notes\n"
                                            "walk,verb,B1,\n"
                                            "\"a.m./A.M.\",adverb,A1,\"says \"\"morning\"\", a time\"\n"
                                            "go,verb,A1\r\n"
                                            "short,row\n"
                                            ",noun,A2\n"
                                            "x,noun,../../Etc\n");
        const Result<QList<HeadwordList>> lists = HeadwordListReader::readProfile(text);
        QVERIFY2(lists.ok(), qPrintable(lists.error()));
        QCOMPARE(lists->size(), 3);
        // The level "../../Etc" sorts first because '.' precedes 'A' in code points, and its name
        // keeps only "etc" after the lowercased header "cefr".
        QCOMPARE(lists->at(0).name, QStringLiteral("1_cefr_etc.txt"));
        QCOMPARE(lists->at(1).name, QStringLiteral("2_cefr_a1.txt"));
        QCOMPARE(lists->at(2).name, QStringLiteral("3_cefr_b1.txt"));
        // The quoted cell keeps its slashes, the doubled quotes in the notes column do not break
        // the row, and "go" with a CRLF ending still joins A1.
        QCOMPARE(lists->at(1).entries,
            QList<HeadwordEntry>({ { QStringLiteral("a.m./A.M."), QStringLiteral("adverb"), {} },
                { QStringLiteral("go"), QStringLiteral("verb"), {} } }));
    }

    void profileFaults_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("no header") << QStringLiteral("go,verb,A1\n") << QStringLiteral("the first row");
        QTest::newRow("empty") << QString() << QStringLiteral("the first row");
        QString many = QStringLiteral("headword,pos,level\n");
        // The loop is inclusive, giving kMaxLevels + 1 distinct levels, one past the limit; the
        // expected text assumes that limit is 64.
        for (int i = 0; i <= HeadwordListReader::kMaxLevels; ++i)
            many += QStringLiteral("w,noun,L%1\n").arg(i);
        QTest::newRow("too many levels") << many << QStringLiteral("more than 64 levels");
    }

    void profileFaults()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        const Result<QList<HeadwordList>> lists = HeadwordListReader::readProfile(text);
        QVERIFY(!lists.ok());
        QVERIFY2(lists.error().contains(error), qPrintable(lists.error()));
    }

    // An unclosed quote runs to the end of the text: one record, no hang.
    void unclosedQuote()
    {
        // The open quote swallows the rest of the text, so the only record after the header has no
        // level and yields no list.
        const QString text = QStringLiteral("headword,pos,CEFR\n\"go,verb,A1\n") + QString(100000, QLatin1Char('\n'));
        const Result<QList<HeadwordList>> lists = HeadwordListReader::readProfile(text);
        QVERIFY(lists.ok());
        QVERIFY(lists->isEmpty());
    }

    // A profile's levels join the lists of the same level of an earlier profile.
    void filesInOrder()
    {
        QTemporaryDir dir;
        const QString first = TestSupport::writeFile(
            dir.path(), QStringLiteral("a.csv"), "headword,pos,CEFR\ngo,verb,A1\nwalk,verb,A2\n");
        const QString second = TestSupport::writeFile(
            dir.path(), QStringLiteral("b.csv"), "headword,pos,CEFR,notes\nrun,verb,A1,\nsprint,verb,C1,\n");
        const QString plain = TestSupport::writeFile(dir.path(), QStringLiteral("mine.txt"), "cat\n");
        const Result<QList<HeadwordList>> lists = HeadwordListReader::readFiles({ first, second, plain });
        QVERIFY2(lists.ok(), qPrintable(lists.error()));
        QStringList names;
        for (const HeadwordList &list : lists.value())
            names << list.name + QLatin1Char(':') + QString::number(list.entries.size());
        // The A1 rows of both profiles merge into one list of two entries, C1 is numbered third,
        // and the plain file keeps its own name and comes last.
        QCOMPARE(names,
            QStringList({ QStringLiteral("1_cefr_a1.txt:2"), QStringLiteral("2_cefr_a2.txt:1"),
                QStringLiteral("3_cefr_c1.txt:1"), QStringLiteral("mine.txt:1") }));

        const Result<QList<HeadwordList>> unread
            = HeadwordListReader::readFiles({ first, dir.filePath(QStringLiteral("gone.txt")) });
        QVERIFY(!unread.ok());
        // An unreadable file fails the whole read, with an error that begins with that file's
        // path.
        QVERIFY2(unread.error().startsWith(dir.filePath(QStringLiteral("gone.txt")) + QStringLiteral(": ")),
            qPrintable(unread.error()));
        QVERIFY(!HeadwordListReader::readFiles({ dir.filePath(QStringLiteral("list.xlsx")) }).ok());
    }
};

QTEST_GUILESS_MAIN(TestHeadwordListReader)
#include "test_headwordlistreader.moc"
