/*
 * Checks the stats_coverage table that CreateStatsCoverage builds from the profile: one row per
 * used list, an out_of_list row and a TOTAL row. Each row holds tokens, types and headwords, each
 * with its share and running share. Every test fills a StatsFixture, runs start and compares the
 * rows read back. The expected levels are the stored level plus one, so list 0 shows 1, and with
 * two lists the out-of-list level 3 shows 4. A store error must come back as a failed status and
 * one warning.
 */
#include "statistics/CreateStatsCoverage.h"
#include "statistics/StatsTables.h"

#include <QSignalSpy>
#include <QTest>

#include "StatsFixture.h"

using namespace tallymere;

namespace
{
// Twelve columns in row order, the same count the reset check expects.
const QString kSelect = QStringLiteral(
    "SELECT row_id, list_name, level, tokens, tokens_per, tokens_agg_per, types, types_per, types_agg_per, "
    "headwords, headwords_per, headwords_agg_per FROM stats_coverage ORDER BY row_id");

QStringList words(const QString &prefix, int count)
{
    QStringList result;
    for (int i = 0; i < count; ++i)
        result.append(prefix + QString::number(i));
    return result;
}
} // namespace

class TestStatsCoverage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void workedExample()
    {
        // Level 1: 60 tokens, 20 types, 10 headwords; level 2: 30, 15, 12; out of lists: 10, 8, 8.
        StatsFixture f(2);
        const QStringList first = words(QStringLiteral("a"), 20);
        for (int i = 0; i < 20; ++i)
            f.addFamily(0, QStringLiteral("first"), QStringLiteral("h%1").arg(i % 10), { first[i] });
        const QStringList second = words(QStringLiteral("b"), 15);
        for (int i = 0; i < 15; ++i)
            f.addFamily(1, QStringLiteral("second"), QStringLiteral("g%1").arg(i % 12), { second[i] });
        QStringList tokens;
        for (int r = 0; r < 3; ++r)
            tokens += first;
        tokens += second + second;
        // Ten out-of-list tokens: c0 to c7, c0 again and C1, which lowercases to c1, giving 8
        // types and 8 headwords.
        tokens += words(QStringLiteral("c"), 8) + QStringList { QStringLiteral("c0"), QStringLiteral("C1") };
        // Split over two texts: all texts count together.
        f.addFile(QStringLiteral("/t/one.txt"), tokens.mid(0, 45));
        f.addFile(QStringLiteral("/t/two.txt"), tokens.mid(45));

        CreateStatsCoverage builder(f.store());
        QSignalSpy progress(&builder, &Notifier::signalProgress);
        QSignalSpy time(&builder, &Notifier::signalTime);
        QSignalSpy finished(&builder, &Notifier::signalFinished);
        QSignalSpy warnings(&builder, &Notifier::signalWarning);
        QVERIFY(builder.start().ok());
        // A build sends one progress signal with 0 and one time message, but no finished signal.
        QCOMPARE(progress.size(), 1);
        QCOMPARE(progress.first().first().toInt(), 0);
        QCOMPARE(time.size(), 1);
        QCOMPARE(time.first().first().toString(), QStringLiteral("Time taken: "));
        QCOMPARE(finished.size(), 0);
        QCOMPARE(warnings.size(), 0);

        // Shares divide by the TOTAL row: 20 of 43 types is 46.51 and 12 of 30 headwords is 40.00,
        // while running shares add up, so 20 + 15 of 43 types gives 81.40.
        const QList<QStringList> expected = cells({
            { "1", "first", "1", "60", "60.00r", "60.00r", "20", "46.51r", "46.51r", "10", "33.33r", "33.33r" },
            { "2", "second", "2", "30", "30.00r", "90.00r", "15", "34.88r", "81.40r", "12", "40.00r", "73.33r" },
            { "3", "out_of_list", "4", "10", "10.00r", "100.00r", "8", "18.60r", "100.00r", "8", "26.67r", "100.00r" },
            { "4", "TOTAL", "", "100", "100.00r", "100.00r", "43", "100.00r", "100.00r", "30", "100.00r", "100.00r" },
        });
        QCOMPARE(f.table(kSelect), expected);

        // A second build gives the same table, row ids from 1 again.
        QVERIFY(builder.start().ok());
        QCOMPARE(f.table(kSelect), expected);
    }

    void readAsCellTexts()
    {
        StatsFixture f(1);
        f.addFamily(0, QStringLiteral("2000"), QStringLiteral("go"), { QStringLiteral("go") });
        f.addFile(QStringLiteral("/t/a.txt"), { QStringLiteral("go"), QStringLiteral("x") });
        CreateStatsCoverage builder(f.store());
        QVERIFY(builder.start().ok());
        // readStatsTable gives a header row with % in the column names and shares as one-decimal
        // texts.
        const auto rows = readStatsTable(f.store(), QStringLiteral("stats_coverage"));
        QVERIFY(rows.ok());
        QCOMPARE(rows.value(),
            cells({ { "row_id", "list_name", "level", "tokens", "tokens_%", "tokens_agg_%", "types", "types_%",
                        "types_agg_%", "headwords", "headwords_%", "headwords_agg_%" },
                { "1", "2000", "1", "1", "50.0", "50.0", "1", "50.0", "50.0", "1", "50.0", "50.0" },
                { "2", "out_of_list", "3", "1", "50.0", "100.0", "1", "50.0", "100.0", "1", "50.0", "100.0" },
                { "3", "TOTAL", "", "2", "100.0", "100.0", "2", "100.0", "100.0", "2", "100.0", "100.0" } }));
        // profile is not a statistics table, so reading it is refused.
        QVERIFY(!readStatsTable(f.store(), QStringLiteral("profile")).ok());
    }

    void edgeCases_data()
    {
        QTest::addColumn<bool>("withText");
        QTest::addColumn<QStringList>("tokens");
        QTest::addColumn<QList<QStringList>>("expected");
        const QStringList zeros(6, QStringLiteral("0.00r"));
        const QStringList full(6, QStringLiteral("100.00r"));
        // Even with no tokens the out_of_list and TOTAL rows appear, with every share 0.00.
        QTest::newRow("empty store") << false << QStringList()
                                     << QList<QStringList> { texts({ "out_of_list", "3", "0", "0", "0" }) + zeros,
                                            texts({ "TOTAL", "", "0", "0", "0" }) + zeros };
        // Zap and zap lowercase to one type and one headword, so 3 tokens give 2 types and 2
        // headwords.
        QTest::newRow("all out of the lists")
            << true << texts({ "Zap", "zap", "zip" })
            << QList<QStringList> { texts({ "out_of_list", "3", "3", "2", "2" }) + full,
                   texts({ "TOTAL", "", "3", "2", "2" }) + full };
        // go and Went are forms of go in list one, giving 2 tokens, 2 types and 1 headword; run
        // falls in the ignore list; the out_of_list row stays with zeros.
        QTest::newRow("none out of the lists")
            << true << texts({ "go", "Went", "run" })
            << QList<QStringList> {
                   texts({ "one", "1", "2", "2", "1", "66.67r", "66.67r", "66.67r", "66.67r", "50.00r", "50.00r" }),
                   texts({ "ignore_list", "2", "1", "1", "1", "33.33r", "100.00r", "33.33r", "100.00r", "50.00r",
                       "100.00r" }),
                   texts({ "out_of_list", "3", "0", "0", "0" }) + zeros, texts({ "TOTAL", "", "3", "3", "2" }) + full
               };
    }

    void edgeCases()
    {
        QFETCH(bool, withText);
        QFETCH(QStringList, tokens);
        QFETCH(QList<QStringList>, expected);
        StatsFixture f(1);
        // With one list the ignore list is level 1, and run is its only form.
        f.addFamily(0, QStringLiteral("one"), QStringLiteral("go"), { QStringLiteral("go"), QStringLiteral("went") });
        f.addFamily(1, QStringLiteral("ignore_list"), QStringLiteral("run"), { QStringLiteral("run") });
        if (withText) {
            // Words before the first token never count, whatever they hold.
            const QVariant id = f.registerText(QStringLiteral("/t/a.txt"));
            f.addText(id, tokens, QStringLiteral("go go go "));
        }
        CreateStatsCoverage builder(f.store());
        QVERIFY(builder.start().ok());
        QCOMPARE(
            f.table(QStringLiteral("SELECT list_name, level, tokens, types, headwords, tokens_per, tokens_agg_per, "
                                   "types_per, types_agg_per, headwords_per, headwords_agg_per "
                                   "FROM stats_coverage ORDER BY row_id")),
            expected);
    }

    void unusedListHasNoRow()
    {
        StatsFixture f(3);
        f.addFamily(0, QStringLiteral("l1"), QStringLiteral("a"), { QStringLiteral("a") });
        f.addFamily(1, QStringLiteral("l2"), QStringLiteral("b"), { QStringLiteral("b") });
        f.addFamily(2, QStringLiteral("l3"), QStringLiteral("c"), { QStringLiteral("c") });
        f.addFile(QStringLiteral("/t/a.txt"),
            { QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("c"), QStringLiteral("x") });
        CreateStatsCoverage builder(f.store());
        QVERIFY(builder.start().ok());
        QCOMPARE(
            f.table(QStringLiteral("SELECT list_name, level, tokens, tokens_per, tokens_agg_per FROM stats_coverage")),
            cells({ { "l1", "1", "1", "25.00r", "25.00r" }, { "l3", "3", "2", "50.00r", "75.00r" },
                { "out_of_list", "5", "1", "25.00r", "100.00r" }, { "TOTAL", "", "4", "100.00r", "100.00r" } }));
    }

    void caseVariantEntriesCountATokenOnce()
    {
        // A case-sensitive list holding both "Go" and "go" in one family: the token go is one token.
        StatsFixture f(1);
        f.addFamily(0, QStringLiteral("one"), QStringLiteral("go"),
            { QStringLiteral("go"), QStringLiteral("Go"), QStringLiteral("GO"), QStringLiteral("went") });
        f.addFile(QStringLiteral("/t/a.txt"),
            { QStringLiteral("go"), QStringLiteral("Go"), QStringLiteral("went"), QStringLiteral("x") });
        CreateStatsCoverage builder(f.store());
        QVERIFY(builder.start().ok());
        // level_lists holds three case variants of go, yet go and Go count as two tokens; with
        // went that is 3 tokens, 2 types and 1 headword out of 4.
        QCOMPARE(f.table(QStringLiteral("SELECT list_name, tokens, types, headwords, tokens_per FROM stats_coverage")),
            cells({ { "one", "3", "2", "1", "75.00r" }, { "out_of_list", "1", "1", "1", "25.00r" },
                { "TOTAL", "4", "3", "2", "100.00r" } }));
    }

    void halvesRoundUp()
    {
        // 1 of 800 tokens is 0.125 %, which the store's printf rounds to 0.13 (C's printf gives 0.12).
        StatsFixture f(1);
        f.addFamily(0, QStringLiteral("one"), QStringLiteral("go"), { QStringLiteral("go") });
        // 799 out-of-list tokens after one listed token make 800.
        QStringList tokens = repeated({ { QStringLiteral("x"), 799 } });
        tokens.prepend(QStringLiteral("go"));
        f.addFile(QStringLiteral("/t/a.txt"), tokens);
        CreateStatsCoverage builder(f.store());
        QVERIFY(builder.start().ok());
        const auto rows = f.table(QStringLiteral("SELECT tokens_per, tokens_agg_per FROM stats_coverage"));
        QCOMPARE(rows.at(0), texts({ "0.13r", "0.13r" }));
        // 799 of 800 is 99.875, also rounded up, to 99.88.
        QCOMPARE(rows.at(1), texts({ "99.88r", "100.00r" }));
    }

    void storeErrorsBecomeWarnings()
    {
        StatsFixture f(1);
        // Without profile the build's read fails.
        f.exec(QStringLiteral("DROP TABLE profile"));
        CreateStatsCoverage builder(f.store());
        QSignalSpy warnings(&builder, &Notifier::signalWarning);
        const Status status = builder.start();
        QVERIFY(!status.ok());
        QCOMPARE(warnings.size(), 1);
        // The warning carries the store's own error text after a fixed prefix.
        QCOMPARE(warnings.first().first().toString(), QStringLiteral("Warning (db error): no such table: profile"));
        // The table stays, empty, and the connection is usable: no transaction left open.
        QCOMPARE(f.table(QStringLiteral("SELECT COUNT(*) FROM stats_coverage")), cells({ { "0" } }));
        QVERIFY(f.store().exec(QStringLiteral("BEGIN; COMMIT")).ok());

        // Only the reset: an empty table with its columns.
        QVERIFY(builder.create_coverage_stats_table().ok());
        QCOMPARE(
            f.table(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('stats_coverage')")), cells({ { "12" } }));
    }
};

QTEST_GUILESS_MAIN(TestStatsCoverage)
#include "test_statscoverage.moc"
