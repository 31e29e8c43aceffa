/*
 * Checks how ShardPlan parses a K/N text and which block of a list each shard takes. parse accepts
 * only plain decimal K and N with 1 ≤ K ≤ N ≤ 10000. It refuses anything else with a message
 * quoting the text. begin and end give each shard a contiguous range of the total.
 */
#include "statistics/ShardPlan.h"

#include <QTest>

using namespace tallymere;

class TestShardPlan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("shard"); // 0: refused
        QTest::addColumn<int>("shards");
        QTest::newRow("first") << QStringLiteral("1/4") << 1 << 4;
        QTest::newRow("last") << QStringLiteral("4/4") << 4 << 4;
        // 10000 is the largest N accepted; the row after it shows 10001 refused.
        QTest::newRow("largest") << QStringLiteral("10000/10000") << 10000 << 10000;
        QTest::newRow("zero") << QStringLiteral("0/4") << 0 << 0;
        QTest::newRow("K above N") << QStringLiteral("5/4") << 0 << 0;
        QTest::newRow("N above the limit") << QStringLiteral("1/10001") << 0 << 0;
        // An N too large for an int is refused as well.
        QTest::newRow("N far above") << QStringLiteral("1/99999999999") << 0 << 0;
        QTest::newRow("sign") << QStringLiteral("+1/4") << 0 << 0;
        QTest::newRow("negative") << QStringLiteral("-1/4") << 0 << 0;
        // Leading zeros are refused even where the value itself would fit.
        QTest::newRow("leading zero") << QStringLiteral("01/4") << 0 << 0;
        QTest::newRow("space") << QStringLiteral("1 /4") << 0 << 0;
        QTest::newRow("trailing text") << QStringLiteral("1/4x") << 0 << 0;
        QTest::newRow("two slashes") << QStringLiteral("1/2/4") << 0 << 0;
        QTest::newRow("no N") << QStringLiteral("1/") << 0 << 0;
        QTest::newRow("no slash") << QStringLiteral("14") << 0 << 0;
        QTest::newRow("other digits") << QStringLiteral("\u0661/\u0664") << 0 << 0;
        QTest::newRow("empty") << QString() << 0 << 0;
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(int, shard);
        QFETCH(int, shards);
        const auto plan = ShardPlan::parse(text);
        QCOMPARE(plan.ok(), shard != 0);
        if (!plan.ok()) {
            // The error must quote the refused text, so for the empty row it contains not ''.
            QVERIFY2(plan.error().contains(QStringLiteral("not '%1'").arg(text)), qPrintable(plan.error()));
            return;
        }
        QCOMPARE(plan->shard(), shard);
        QCOMPARE(plan->shards(), shards);
    }

    // The blocks follow one another, cover the list once and differ in size by one at most.
    void blocks_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("shards");
        QTest::newRow("even") << 40 << 4;
        // 41 over 4 gives blocks of 10 and 11, checked only through a size difference of at most
        // one.
        QTest::newRow("uneven") << 41 << 4;
        // With 3 texts and 5 shards, two blocks are empty, which end >= begin allows.
        QTest::newRow("fewer texts than shards") << 3 << 5;
        QTest::newRow("no text") << 0 << 3;
        // 123457 over 10000 gives blocks of 12 or 13 texts.
        QTest::newRow("many shards") << 123457 << 10000;
    }
    void blocks()
    {
        QFETCH(int, total);
        QFETCH(int, shards);
        qsizetype next = 0;
        // Starts at total so the first block lowers it; with no text every block is empty and both
        // stay 0.
        qsizetype smallest = total;
        qsizetype largest = 0;
        for (int k = 1; k <= shards; ++k) {
            const ShardPlan plan(k, shards);
            // Each block must start where the one before ended, the first at 0.
            QCOMPARE(plan.begin(total), next);
            QVERIFY(plan.end(total) >= plan.begin(total));
            smallest = qMin(smallest, plan.end(total) - plan.begin(total));
            largest = qMax(largest, plan.end(total) - plan.begin(total));
            next = plan.end(total);
        }
        // The last block must end at the total, so no text is left out.
        QCOMPARE(next, qsizetype(total));
        QVERIFY(largest - smallest <= 1);
    }
};

QTEST_GUILESS_MAIN(TestShardPlan)
#include "test_shardplan.moc"
