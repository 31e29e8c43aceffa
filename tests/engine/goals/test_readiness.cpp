#include "../statistics/StatsFixture.h"

#include "goals/ComputeReadiness.h"
#include "goals/ReadinessTables.h"

#include <QTest>

using namespace tallymere;

// Which texts readers of the lists can read, over hand-made texts.
class TestReadiness : public QObject
{
    Q_OBJECT

    static Readiness compute(StatsFixture &store, const QStringList &paths, bool ignoreCase = true)
    {
        auto result = compute_readiness(store.store(), paths, ignoreCase);
        if (!result.ok())
            qFatal("%s", qPrintable(result.error()));
        return std::move(result).value();
    }

    // Three lists of one family each, and an ignored name.
    static void addLists(StatsFixture &store)
    {
        store.addFamily(0, QStringLiteral("first"), QStringLiteral("the"), { QStringLiteral("the") });
        store.addFamily(1, QStringLiteral("second"), QStringLiteral("river"), { QStringLiteral("river") });
        store.addFamily(2, QStringLiteral("third"), QStringLiteral("delta"), { QStringLiteral("delta") });
        store.addFamily(3, QStringLiteral("ignore_list"), QStringLiteral("anna"), { QStringLiteral("anna") });
    }

private Q_SLOTS:
    // Three texts whose levels are worked out by hand (ignored words known):
    // easy: 100 tokens, 96 list 1, 2 list 2, 2 off-list: 96, 98, 98 %, so 95 %
    //   at list 1 and 98 % at list 2;
    // hard: 50 tokens, 40 list 1, 5 list 2, 3 list 3, 1 ignored, 1 off-list:
    //   (40+1)/50 = 82, 92, 98 %, so both at list 3;
    // beyond: 10 tokens, 5 list 1, 5 off-list: 50 % throughout, never reached.
    // A target the store does not hold has no tokens and no levels.
    void levelsOfThreeTexts()
    {
        StatsFixture store(3);
        addLists(store);
        store.addFile(QStringLiteral("/t/easy.txt"),
            repeated({ { QStringLiteral("the"), 96 }, { QStringLiteral("river"), 2 }, { QStringLiteral("xx"), 2 } }));
        store.addFile(QStringLiteral("/t/hard.txt"),
            repeated({ { QStringLiteral("the"), 40 }, { QStringLiteral("river"), 5 }, { QStringLiteral("delta"), 3 },
                { QStringLiteral("Anna"), 1 }, { QStringLiteral("xx"), 1 } }));
        store.addFile(
            QStringLiteral("/t/beyond.txt"), repeated({ { QStringLiteral("the"), 5 }, { QStringLiteral("yy"), 5 } }));
        const Readiness readiness = compute(store,
            { QStringLiteral("/t/easy.txt"), QStringLiteral("/t/hard.txt"), QStringLiteral("/t/beyond.txt"),
                QStringLiteral("/t/missing.txt") });

        QCOMPARE(readiness.listCount, 3);
        const TextRows rows = readiness_rows(readiness);
        QCOMPARE(rows.at(0),
            texts({ "text", "tokens", "coverage_1_%", "coverage_2_%", "coverage_3_%", "level_95", "list_95", "level_98",
                "list_98", "mtld", "hdd" }));
        // Columns 0 to 8: the measures are checked below.
        const auto firstNine = [&rows](int row) { return rows.at(row).mid(0, 9); };
        QCOMPARE(firstNine(1), texts({ "/t/easy.txt", "100", "96.00", "98.00", "98.00", "1", "first", "2", "second" }));
        QCOMPARE(firstNine(2), texts({ "/t/hard.txt", "50", "82.00", "92.00", "98.00", "3", "third", "3", "third" }));
        QCOMPARE(firstNine(3),
            texts(
                { "/t/beyond.txt", "10", "50.00", "50.00", "50.00", "beyond the lists", "", "beyond the lists", "" }));
        QCOMPARE(rows.at(4), texts({ "/t/missing.txt", "0", "0.00", "0.00", "0.00", "", "", "", "", "", "" }));
        // 100 and 50 tokens have HD-D; 10 tokens have none.
        QVERIFY(!rows.at(1).at(10).isEmpty());
        QVERIFY(!rows.at(2).at(10).isEmpty());
        QCOMPARE(rows.at(3).at(10), QString());
    }

    // Ignored words alone reaching a threshold put it at the first list.
    void ignoredWordsAloneGiveTheFirstList()
    {
        StatsFixture store(3);
        addLists(store);
        store.addFile(QStringLiteral("/t/names.txt"), repeated({ { QStringLiteral("Anna"), 20 } }));
        const Readiness readiness = compute(store, { QStringLiteral("/t/names.txt") });
        QCOMPARE(readiness.texts.at(0).level95, 1);
        QCOMPARE(readiness.texts.at(0).level98, 1);
    }

    // The measures read the stored tokens in offset order, whatever order the
    // rows come in, and compare them as the case setting says.
    void measuresFollowTextOrderAndCase()
    {
        StatsFixture store(1);
        // "a a b c d" gives MTLD 6, "a b c d a" 7 (worked out in test_lexicaldiversity).
        store.addFile(QStringLiteral("/t/ordered.txt"), texts({ "a", "a", "b", "c", "d" }));
        const QVariant moved = store.addFile(QStringLiteral("/t/moved.txt"), texts({ "a", "a", "b", "c", "d" }));
        // The second "a" moves to the end of its text; its row stays where it was.
        store.exec(QStringLiteral("UPDATE profile SET file_offset = 100 WHERE file_offset = 2 AND file_id = %1")
                       .arg(moved.toString()));
        // "A a A a": one type without case (MTLD 2), two with case: A a (1),
        // A (2/3, a factor), a (1, share 0), 4 / 1 = 4 both ways.
        store.addFile(QStringLiteral("/t/case.txt"), texts({ "A", "a", "A", "a" }));
        const QStringList paths { QStringLiteral("/t/ordered.txt"), QStringLiteral("/t/moved.txt"),
            QStringLiteral("/t/case.txt") };

        const Readiness folded = compute(store, paths, true);
        QCOMPARE(folded.texts.at(0).mtld.value_or(-1.0), 6.0);
        QCOMPARE(folded.texts.at(1).mtld.value_or(-1.0), 7.0);
        QCOMPARE(folded.texts.at(2).mtld.value_or(-1.0), 2.0);
        QCOMPARE(compute(store, paths, false).texts.at(2).mtld.value_or(-1.0), 4.0);
    }
};

QTEST_GUILESS_MAIN(TestReadiness)
#include "test_readiness.moc"
