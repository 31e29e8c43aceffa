#include "../statistics/StatsFixture.h"

#include "goals/ComputeCoverageGoals.h"
#include "goals/CoverageCurve.h"
#include "goals/GoalsTables.h"

#include <QTest>

using namespace tallymere;

// The coverage curve table over hand-made texts whose curves are known.
class TestCoverageCurve : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Ignored words are known from level 0, each list adds its tokens, the last
    // point is 100 less the off-list share, and a text without tokens reads 0
    // throughout while the set adds up the others.
    void curveRows()
    {
        StatsFixture store(2);
        store.addFamily(0, QStringLiteral("first"), QStringLiteral("aa"), { QStringLiteral("aa") });
        store.addFamily(1, QStringLiteral("second"), QStringLiteral("bb"), { QStringLiteral("bb") });
        store.addFamily(2, QStringLiteral("ignore_list"), QStringLiteral("holmes"), { QStringLiteral("holmes") });
        store.addFile(QStringLiteral("/t/a.txt"),
            repeated({ { QStringLiteral("aa"), 60 }, { QStringLiteral("bb"), 20 }, { QStringLiteral("holmes"), 10 },
                { QStringLiteral("xx"), 10 } }));
        store.addFile(QStringLiteral("/t/b.txt"),
            repeated({ { QStringLiteral("bb"), 1 }, { QStringLiteral("xx"), 1 }, { QStringLiteral("yy"), 1 } }));
        store.registerText(QStringLiteral("/t/empty.txt"));

        CoverageGoalsRequest request;
        request.knownLevels = 1;
        request.targetPaths
            = { QStringLiteral("/t/a.txt"), QStringLiteral("/t/b.txt"), QStringLiteral("/t/empty.txt") };
        const auto goals = compute_coverage_goals(store.store(), request);
        QVERIFY2(goals.ok(), qPrintable(goals.error()));

        const TextRows rows = coverage_curve_rows(goals.value());
        QCOMPARE(rows,
            cells({ { "text", "0", "1", "2" }, { "/t/a.txt", "10.00", "70.00", "90.00" },
                { "/t/b.txt", "0.00", "0.00", "33.33" }, { "/t/empty.txt", "0.00", "0.00", "0.00" },
                { "TOTAL", "9.71", "67.96", "88.35" } }));
        // The last point against the off-list share counted independently: 12 of 103 tokens.
        QCOMPARE(rows.last().last(), goalsPercent(100.0 - 12.0 / 103.0 * 100.0));
    }

    // Without lists the curve has its level 0 only: the ignored words' share.
    void noLists()
    {
        StatsFixture store(0);
        store.addFile(QStringLiteral("/t/a.txt"), repeated({ { QStringLiteral("xx"), 3 } }));
        CoverageGoalsRequest request;
        request.targetPaths = { QStringLiteral("/t/a.txt") };
        const auto goals = compute_coverage_goals(store.store(), request);
        QVERIFY2(goals.ok(), qPrintable(goals.error()));
        QCOMPARE(coverage_curve_rows(goals.value()),
            cells({ { "text", "0" }, { "/t/a.txt", "0.00" }, { "TOTAL", "0.00" } }));
    }
};

QTEST_GUILESS_MAIN(TestCoverageCurve)
#include "test_coveragecurve.moc"
