/*
 * Checks the statsTables registry and three of the builders it names. The records test walks the
 * six records in tab order and checks each table name, label, header and filter column. It then
 * builds through the record's own builder and resets it, expecting only the header row to remain.
 * Other tests check that readStatsTable refuses a non-statistics table, that the input file, level
 * list and range tables match hand-counted figures, and what a store without tokens gives. A last
 * test checks that failing fills leave no TOTAL row and no open transaction.
 */
#include "statistics/CreateStatsInputFiles.h"
#include "statistics/CreateStatsLevelLists.h"
#include "statistics/CreateStatsRange.h"
#include "statistics/StatsBuilder.h"
#include "statistics/StatsTables.h"

#include <QSignalSpy>
#include <QTest>

#include "StatsFixture.h"

using namespace tallymere;

// The records of the statistics tables; the input file, level list and range tables.
class TestStatsTables : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void records_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("tabLabel");
        // The first header labels, and the label of the column the tab's filter reads.
        QTest::addColumn<QStringList>("header");
        // The header is compared only with the start of the built header row, because the types
        // and headwords tables grow by one column per text.
        QTest::addColumn<QString>("filtered");
        QTest::newRow("input files") << 0 << QStringLiteral("stats_input_files") << QStringLiteral("Input File Stats")
                                     << texts({ "row_id", "file_name", "types", "tokens", "pos_types" })
                                     << QStringLiteral("file_name");
        QTest::newRow("level lists") << 1 << QStringLiteral("stats_level_lists") << QStringLiteral("Level List Stats")
                                     << texts({ "row_id", "list_name", "level", "types", "pos_tags" })
                                     << QStringLiteral("level");
        QTest::newRow("coverage") << 2 << QStringLiteral("stats_coverage") << QStringLiteral("Coverage Stats")
                                  << texts({ "row_id", "list_name", "level", "tokens", "tokens_%", "tokens_agg_%" })
                                  << QStringLiteral("level");
        QTest::newRow("range") << 3 << QStringLiteral("stats_range") << QStringLiteral("Range Stats")
                               << texts({ "row_id", "file_count", "types", "headwords" })
                               << QStringLiteral("file_count");
        // With the single text of the records test, the type table's first file column is
        // file_1_freq.
        QTest::newRow("types") << 4 << QStringLiteral("stats_types") << QStringLiteral("Input File Type Stats")
                               << texts({ "row_id", "type", "headword", "level", "freq", "range", "file_1_freq" })
                               << QStringLiteral("headword");
        QTest::newRow("headwords") << 5 << QStringLiteral("stats_headwords")
                                   << QStringLiteral("Input File Headword Stats")
                                   << texts({ "row_id", "headword", "level", "freq", "range", "file_1_freq" })
                                   << QStringLiteral("headword");
    }

    // Each record, in tab order, names its table and labels, and makes the
    // builder that fills the table or empties it.
    void records()
    {
        QFETCH(int, index);
        QFETCH(QString, table);
        QFETCH(QString, tabLabel);
        QFETCH(QStringList, header);
        QFETCH(QString, filtered);
        // The registry holds six records, and index is each record's tab position.
        QCOMPARE(statsTables().size(), 6);
        const StatsTableInfo &info = statsTables().at(index);
        QCOMPARE(info.table, table);
        QCOMPARE(info.tabLabel, tabLabel);
        // findStatsTable hands back the registry's own record, checked by address rather than by
        // value.
        QCOMPARE(findStatsTable(table), &info);

        StatsFixture f(1);
        f.addFamily(0, QStringLiteral("one"), QStringLiteral("go"), { QStringLiteral("go"), QStringLiteral("went") });
        f.addFile(QStringLiteral("/t/a.txt"), { QStringLiteral("go"), QStringLiteral("went") });
        // The store has one text holding go and went, both in one family, so every table gets at
        // least one data row.
        const std::unique_ptr<StatsBuilder> builder = info.makeBuilder(f.store());
        QSignalSpy progress(builder.get(), &Notifier::signalProgress);
        QVERIFY(builder->build().ok());
        QCOMPARE(progress.size(), 1);
        const auto built = readStatsTable(f.store(), table);
        QVERIFY2(built.ok(), qPrintable(built.error()));
        // Row 0 is the header, so more than one row means data was written.
        QVERIFY(built->size() > 1);
        QCOMPARE(built->first().mid(0, header.size()), header);
        // filterColumn indexes the header row; for input files it is 1, which names file_name.
        QCOMPARE(built->first().at(info.filterColumn), filtered);

        // A second builder made from the same record resets the table to its header alone, with
        // the columns it had when built.
        QVERIFY(info.makeBuilder(f.store())->reset().ok());
        const auto reset = readStatsTable(f.store(), table);
        QVERIFY(reset.ok());
        QCOMPARE(*reset, TextRows { built->first() });
    }

    void unknownTableIsRefused()
    {
        StatsFixture f(1);
        // profile exists in the store but is not a statistics table, so the lookup gives null and
        // readStatsTable refuses it by name.
        QCOMPARE(findStatsTable(QStringLiteral("profile")), nullptr);
        QCOMPARE(
            readStatsTable(f.store(), QStringLiteral("profile")).error(), QStringLiteral("no such table: profile"));
    }

    void inputFiles()
    {
        StatsFixture f(1);
        f.addFamily(0, QStringLiteral("one"), QStringLiteral("go"), { QStringLiteral("go"), QStringLiteral("went") });
        // 100 tokens, 43 types; 3 tokens, 2 types; path order puts upper case first.
        QStringList hundred;
        for (int i = 0; i < 43; ++i)
            hundred.append(QStringLiteral("w%1").arg(i));
        hundred += repeated({ { QStringLiteral("go"), 30 }, { QStringLiteral("went"), 27 } });
        f.addFile(QStringLiteral("/t/b.txt"), hundred);
        f.addFile(QStringLiteral("/t/B.txt"), { QStringLiteral("Go"), QStringLiteral("went"), QStringLiteral("x") });
        f.addFile(QStringLiteral("/t/punct.txt"), {}); // no token: no row, nothing in TOTAL
        f.addFile(QStringLiteral("/u/b.txt"), { QStringLiteral("x") });
        f.addFile(QStringLiteral("viewer_inline_data"), { QStringLiteral("go"), QStringLiteral("go") });

        CreateStatsInputFiles builder(f.store());
        QSignalSpy progress(&builder, &Notifier::signalProgress);
        QSignalSpy time(&builder, &Notifier::signalTime);
        // file_name is the path's base name without extension, so /t/B.txt, /t/b.txt and /u/b.txt
        // show B, b and b, in path byte order.
        QVERIFY(builder.start().ok());
        QCOMPARE(progress.size(), 1);
        QCOMPARE(time.size(), 1);
        // b.txt has 43 w-words plus 30 go and 27 went, which makes 100 tokens and 45 types. go and
        // went share a headword, giving 44 headword types and a ratio of 45/100 = 0.45. TOTAL adds
        // up the rows: 3+45+1+1 = 50 types, 3+100+1+2 = 106 tokens and 2+44+1+1 = 48 headwords,
        // with no ratio.
        QCOMPARE(f.table(QStringLiteral("SELECT row_id, file_name, types, tokens, pos_types, headword_types, "
                                        "type_token_ratio FROM stats_input_files")),
            cells({ { "1", "B", "3", "3", "0", "2", "1.00r" }, { "2", "b", "45", "100", "0", "44", "0.45r" },
                { "3", "b", "1", "1", "0", "1", "1.00r" }, { "4", "viewer_inline_data", "1", "2", "0", "1", "0.50r" },
                { "5", "TOTAL", "50", "106", "0", "48", "NULL" } }));
    }

    void inputFileRatios_data()
    {
        QTest::addColumn<int>("tokens");
        QTest::addColumn<int>("types");
        QTest::addColumn<QString>("ratio");
        QTest::newRow("43 in 100") << 100 << 43 << QStringLiteral("0.43r");
        QTest::newRow("2 in 3") << 3 << 2 << QStringLiteral("0.67r");
        // 1/8 = 0.125 rounds half up to 0.13.
        QTest::newRow("1 in 8, half up") << 8 << 1 << QStringLiteral("0.13r");
    }

    void inputFileRatios()
    {
        QFETCH(int, tokens);
        QFETCH(int, types);
        QFETCH(QString, ratio);
        StatsFixture f(0);
        QStringList words;
        for (int i = 0; i < tokens; ++i)
            words.append(QStringLiteral("w%1").arg(i < types ? i : 0));
        f.addFile(QStringLiteral("/t/a.txt"), words);
        CreateStatsInputFiles builder(f.store());
        QVERIFY(builder.start().ok());
        QCOMPARE(f.table(QStringLiteral("SELECT type_token_ratio FROM stats_input_files WHERE row_id = 1")),
            QList<QStringList> { QStringList { ratio } });
    }

    // A registered text with no token gives no data row. Each table still gets its TOTAL row with
    // NULL figures, and the level list TOTAL has an empty level.
    void emptyTables()
    {
        StatsFixture f(2);
        f.registerText(QStringLiteral("/t/a.txt"));
        CreateStatsInputFiles files(f.store());
        CreateStatsLevelLists lists(f.store());
        CreateStatsRange range(f.store());
        QVERIFY(files.start().ok());
        QVERIFY(lists.start().ok());
        QVERIFY(range.start().ok());
        QCOMPARE(f.table(QStringLiteral("SELECT * FROM stats_input_files")),
            cells({ { "1", "TOTAL", "NULL", "NULL", "NULL", "NULL", "NULL" } }));
        QCOMPARE(f.table(QStringLiteral("SELECT * FROM stats_level_lists")),
            cells({ { "1", "TOTAL", "", "NULL", "NULL", "NULL" } }));
        QCOMPARE(f.table(QStringLiteral("SELECT * FROM stats_range")), cells({ { "1", "TOTAL", "NULL", "NULL" } }));
    }

    void levelLists()
    {
        StatsFixture f(3);
        f.addFamily(0, QStringLiteral("first"), QStringLiteral("go"),
            { QStringLiteral("go"), QStringLiteral("goes"), QStringLiteral("went") });
        f.addFamily(
            0, QStringLiteral("first"), QStringLiteral("run"), { QStringLiteral("run"), QStringLiteral("runs") });
        f.addFamily(0, QStringLiteral("first"), QStringLiteral("eat"), { QStringLiteral("eat") });
        // The second list has no entry: no row; the third and the ignore list follow.
        f.addFamily(
            2, QStringLiteral("third"), QStringLiteral("cat"), { QStringLiteral("cat"), QStringLiteral("cats") });
        for (const QString &word : texts({ "uh", "um", "er", "ah", "oh" }))
            f.addFamily(3, QStringLiteral("ignore_list"), word, { word });
        f.addFile(QStringLiteral("/t/a.txt"), { QStringLiteral("go") }); // texts change nothing here

        CreateStatsLevelLists builder(f.store());
        QSignalSpy progress(&builder, &Notifier::signalProgress);
        QVERIFY(builder.start().ok());
        QCOMPARE(progress.size(), 1);
        // Lists stored at levels 0, 2 and 3 show as 1, 3 and 4. first has 3+2+1 = 6 types in 3
        // headwords, third has 2 in 1 and the ignore list 5 in 5. TOTAL adds these to 13 types and
        // 9 headwords, and the empty second list gets no row.
        const QList<QStringList> expected
            = cells({ { "1", "first", "1", "6", "0", "3" }, { "2", "third", "3", "2", "0", "1" },
                { "3", "ignore_list", "4", "5", "0", "5" }, { "4", "TOTAL", "", "13", "0", "9" } });
        QCOMPARE(f.table(QStringLiteral("SELECT * FROM stats_level_lists")), expected);
        // A second start gives the same rows, so the table is rebuilt rather than appended to.
        QVERIFY(builder.start().ok());
        QCOMPARE(f.table(QStringLiteral("SELECT * FROM stats_level_lists")), expected);
    }

    void range()
    {
        StatsFixture f(1);
        f.addFamily(
            0, QStringLiteral("one"), QStringLiteral("animal"), { QStringLiteral("cat"), QStringLiteral("dog") });
        f.addFile(QStringLiteral("/t/1.txt"), { QStringLiteral("cat"), QStringLiteral("dog"), QStringLiteral("Dog") });
        f.addFile(QStringLiteral("/t/2.txt"), { QStringLiteral("Cat"), QStringLiteral("zebra") });
        f.addFile(QStringLiteral("/t/3.txt"), { QStringLiteral("cat"), QStringLiteral("yak") });
        CreateStatsRange builder(f.store());
        // TOTAL adds up the two rows: 3+1 = 4 types and 3+1 = 4 headwords.
        QVERIFY(builder.start().ok());
        // cat in all three; dog, zebra and yak in one each, with three headwords (animal, and the
        // out-of-list forms as their own); no type has range 2.
        QCOMPARE(f.table(QStringLiteral("SELECT * FROM stats_range")),
            cells({ { "1", "1", "3", "3" }, { "2", "3", "1", "1" }, { "3", "TOTAL", "4", "4" } }));
    }

    void storeErrors()
    {
        // A failing fill writes no TOTAL row; the warning carries the store's message.
        StatsFixture f(1);
        f.exec(QStringLiteral("DROP TABLE file_ids"));
        f.exec(QStringLiteral("DROP TABLE level_lists"));
        CreateStatsInputFiles files(f.store());
        CreateStatsLevelLists lists(f.store());
        QSignalSpy fileWarnings(&files, &Notifier::signalWarning);
        QSignalSpy listWarnings(&lists, &Notifier::signalWarning);
        // Both builders fail, and the input file builder warns exactly once.
        QVERIFY(!files.start().ok());
        QVERIFY(!lists.start().ok());
        QCOMPARE(fileWarnings.size(), 1);
        QCOMPARE(
            fileWarnings.first().first().toString(), QStringLiteral("Warning (db error): no such table: file_ids"));
        QCOMPARE(
            listWarnings.first().first().toString(), QStringLiteral("Warning (db error): no such table: level_lists"));
        // Neither table gets any row, not even TOTAL.
        QCOMPARE(f.table(QStringLiteral("SELECT COUNT(*) FROM stats_input_files")), cells({ { "0" } }));
        QCOMPARE(f.table(QStringLiteral("SELECT COUNT(*) FROM stats_level_lists")), cells({ { "0" } }));
        // BEGIN succeeds only if the failed fills left no transaction open on the connection.
        QVERIFY(f.store().exec(QStringLiteral("BEGIN; COMMIT")).ok());
    }
};

QTEST_GUILESS_MAIN(TestStatsTables)
#include "test_statstables.moc"
