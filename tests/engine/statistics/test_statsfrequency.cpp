#include "statistics/CreateStatsHeadwords.h"
#include "statistics/CreateStatsTypes.h"

#include <QSignalSpy>
#include <QTest>

#include "StatsFixture.h"

using namespace tallymere;

// The type and headword frequency tables.
class TestStatsFrequency : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void threeFiles()
    {
        StatsFixture f(1);
        f.addFamily(0, QStringLiteral("one"), QStringLiteral("the"), { QStringLiteral("the") });
        f.addFamily(0, QStringLiteral("one"), QStringLiteral("go"), { QStringLiteral("go"), QStringLiteral("went") });
        f.addFamily(1, QStringLiteral("ignore_list"), QStringLiteral("uh"), { QStringLiteral("uh") });
        // the: 10 times in the first text, 5 in the third; the second text has no token.
        f.addFile(QStringLiteral("/t/c.txt"),
            repeated({ { QStringLiteral("the"), 9 }, { QStringLiteral("The"), 1 }, { QStringLiteral("went"), 2 },
                { QStringLiteral("zulu"), 3 }, { QStringLiteral("uh"), 1 } }));
        f.addFile(QStringLiteral("/t/a.txt"), {});
        f.addFile(QStringLiteral("/t/b.txt"),
            repeated({ { QStringLiteral("the"), 5 }, { QStringLiteral("go"), 3 }, { QStringLiteral("alpha"), 3 },
                { QStringLiteral("éclair"), 1 }, { QStringLiteral("zebra"), 1 } }));

        CreateStatsTypes types(f.store());
        CreateStatsHeadwords headwords(f.store());
        QSignalSpy progress(&types, &Notifier::signalProgress);
        QSignalSpy time(&types, &Notifier::signalTime);
        QSignalSpy warnings(&types, &Notifier::signalWarning);
        QVERIFY(types.start().ok());
        QVERIFY(headwords.start().ok());
        QCOMPARE(progress.size(), 1);
        QCOMPARE(time.size(), 1);
        QCOMPARE(warnings.size(), 0);

        // Equal frequencies in code-point order: alpha, go, zulu; then uh, zebra, éclair.
        QCOMPARE(f.table(QStringLiteral("SELECT * FROM stats_types")),
            cells({ { "1", "the", "the", "1", "15", "2", "10", "0", "5" },
                { "2", "alpha", "alpha", "3", "3", "1", "0", "0", "3" },
                { "3", "go", "go", "1", "3", "1", "0", "0", "3" },
                { "4", "zulu", "zulu", "3", "3", "1", "3", "0", "0" },
                { "5", "went", "go", "1", "2", "1", "2", "0", "0" }, { "6", "uh", "uh", "2", "1", "1", "1", "0", "0" },
                { "7", "zebra", "zebra", "3", "1", "1", "0", "0", "1" },
                { "8", "éclair", "éclair", "3", "1", "1", "0", "0", "1" } }));
        QCOMPARE(f.table(QStringLiteral("SELECT * FROM stats_headwords")),
            cells({ { "1", "the", "1", "15", "2", "10", "0", "5" }, { "2", "go", "1", "5", "2", "2", "0", "3" },
                { "3", "alpha", "3", "3", "1", "0", "0", "3" }, { "4", "zulu", "3", "3", "1", "3", "0", "0" },
                { "5", "uh", "2", "1", "1", "1", "0", "0" }, { "6", "zebra", "3", "1", "1", "0", "0", "1" },
                { "7", "éclair", "3", "1", "1", "0", "0", "1" } }));
        QCOMPARE(f.table(QStringLiteral("SELECT name FROM pragma_table_info('stats_types')")),
            cells({ { "row_id" }, { "type" }, { "headword" }, { "level" }, { "freq" }, { "range" }, { "file_1_freq" },
                { "file_2_freq" }, { "file_3_freq" } }));

        // A second build starts from fresh scratch tables.
        QVERIFY(types.start().ok());
        QCOMPARE(f.table(QStringLiteral("SELECT COUNT(*), SUM(file_count) FROM temp_token_counts")),
            cells({ { "9", "29" } }));
    }

    void resetKeepsTheFileColumns()
    {
        StatsFixture f(0);
        f.addFile(QStringLiteral("/t/a.txt"), { QStringLiteral("x") });
        f.addFile(QStringLiteral("/t/b.txt"), { QStringLiteral("y") });
        CreateStatsTypes types(f.store());
        CreateStatsHeadwords headwords(f.store());
        QVERIFY(types.start().ok());
        QVERIFY(types.create_input_types_table().ok());
        QVERIFY(headwords.create_input_headwords_table().ok());
        QCOMPARE(f.table(QStringLiteral("SELECT COUNT(*) FROM stats_types")), cells({ { "0" } }));
        QCOMPARE(f.table(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('stats_types')")), cells({ { "8" } }));
        QCOMPARE(
            f.table(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('stats_headwords')")), cells({ { "7" } }));
    }

    void noRegisteredText()
    {
        StatsFixture f(0);
        CreateStatsTypes types(f.store());
        QVERIFY(types.start().ok());
        QCOMPARE(f.table(QStringLiteral("SELECT COUNT(*) FROM stats_types")), cells({ { "0" } }));
        QCOMPARE(f.table(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('stats_types')")), cells({ { "6" } }));
    }

    void failingStepsDoNotStopTheNextOnes()
    {
        // Without a registry the table cannot be created and no file column can be filled;
        // the scratch steps still run and report nothing.
        StatsFixture f(0);
        f.addFile(QStringLiteral("/t/a.txt"), { QStringLiteral("x") });
        f.exec(QStringLiteral("DROP TABLE file_ids"));
        CreateStatsHeadwords headwords(f.store());
        QSignalSpy warnings(&headwords, &Notifier::signalWarning);
        QVERIFY(!headwords.start().ok());
        QCOMPARE(warnings.size(), 3);
        QCOMPARE(warnings.at(0).first().toString(), QStringLiteral("Warning (db error): no such table: file_ids"));
        QCOMPARE(
            warnings.at(1).first().toString(), QStringLiteral("Warning (db error): no such table: stats_headwords"));
        QCOMPARE(warnings.at(2).first().toString(), QStringLiteral("Warning (db error): no such table: file_ids"));
        QCOMPARE(
            f.table(QStringLiteral("SELECT headword, file_count FROM temp_headword_counts")), cells({ { "x", "1" } }));
    }
};

QTEST_GUILESS_MAIN(TestStatsFrequency)
#include "test_statsfrequency.moc"
