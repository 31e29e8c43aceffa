/*
 * Checks coverage-goal computation against small texts built in a statistics fixture, where each
 * count, percentage and pre-teach order can be worked out by hand. Each test fills the fixture
 * with word families and token lists, runs compute_coverage_goals through the compute helper, and
 * inspects the per-text results, the combined set, and the rows that pre_teach_rows and
 * goals_summary_rows format from them. The whole-lists test also reads the coverage panel from
 * CreateProfileTable on the same store, so the two paths must agree on known coverage.
 */
#include "../statistics/StatsFixture.h"

#include "goals/ComputeCoverageGoals.h"
#include "goals/GoalsTables.h"
#include "profiling/CreateProfileTable.h"

#include <QTest>

using namespace tallymere;

// Coverage goals and pre-teach lists over hand-made texts whose answers are known.
class TestCoverageGoals : public QObject
{
    Q_OBJECT

    static CoverageGoals compute(StatsFixture &store, const QStringList &paths, int known,
        GoalUnit unit = GoalUnit::Types, QList<double> goals = { 95.0, 98.0 })
    {
        // Every field the tests vary is set here; the default unit is types and the default goals
        // are 95 and 98 per cent, so goals.at(0) and goals.at(1) in the tests mean those two in
        // that order.
        CoverageGoalsRequest request;
        request.knownLevels = known;
        request.goals = goals;
        request.unit = unit;
        request.targetPaths = paths;
        auto result = compute_coverage_goals(store.store(), request);
        // A failed computation stops the whole run, since every caller goes on to index into the
        // result's texts.
        if (!result.ok())
            qFatal("%s", qPrintable(result.error()));
        return std::move(result).value();
    }

    // Keeps the pre-teach units in rank order, so comparing these lists checks both which units
    // are chosen and their order.
    static QStringList unitsOf(const TextGoals &text)
    {
        QStringList units;
        for (const PreTeachUnit &unit : text.preTeach)
            units.append(unit.unit);
        return units;
    }

private Q_SLOTS:
    // 100 tokens, 90 known, off-list words of frequencies 4, 3, 2, 1:
    // 90 -> 94 -> 97 -> 99, so 2 units for 95 % and 3 for 98 %.
    void workedExample()
    {
        // A single list holding only "the"; the off-list words then rank by frequency as dd, cc,
        // bb, aa.
        StatsFixture store(1);
        store.addFamily(0, QStringLiteral("first"), QStringLiteral("the"), { QStringLiteral("the") });
        const QStringList tokens = repeated({ { QStringLiteral("the"), 90 }, { QStringLiteral("dd"), 4 },
            { QStringLiteral("cc"), 3 }, { QStringLiteral("bb"), 2 }, { QStringLiteral("aa"), 1 } });
        store.addFile(QStringLiteral("/t/a.txt"), tokens);
        const CoverageGoals goals = compute(store, { QStringLiteral("/t/a.txt") }, 1);

        const TextGoals &text = goals.texts.at(0);
        QCOMPARE(text.tokens, 100);
        QCOMPARE(text.knownCoverage, 90.0);
        // 95 % needs dd and cc (90 + 4 + 3 = 97); 98 % also needs bb (99). The table ends with bb
        // at 99.00, and aa is not listed.
        QCOMPARE(text.goals.at(0).unitsNeeded, 2);
        QCOMPARE(text.goals.at(1).unitsNeeded, 3);
        // The only list is already known, so no further list can be added and the summary reads
        // "not reached with the loaded lists" for both goals.
        QCOMPARE(text.goals.at(0).levelReached, GoalOutcome::kNotReached);
        QCOMPARE(pre_teach_rows(goals, text),
            cells({ { "rank", "type", "level", "list", "freq", "range", "coverage_%" },
                { "1", "dd", "off-list", "off-list", "4", "1", "94.00" },
                { "2", "cc", "off-list", "off-list", "3", "1", "97.00" },
                { "3", "bb", "off-list", "off-list", "2", "1", "99.00" } }));
        // One text: the set gives the same answer.
        QCOMPARE(unitsOf(goals.set), unitsOf(text));
        QCOMPARE(goals_summary_rows(goals),
            cells({ { "text", "tokens", "known_%", "goal_%", "units_needed", "lists_needed" },
                { "/t/a.txt", "100", "90.00", "95", "2", "not reached with the loaded lists" },
                { "/t/a.txt", "100", "90.00", "98", "3", "not reached with the loaded lists" },
                { "TOTAL", "100", "90.00", "95", "2", "not reached with the loaded lists" },
                { "TOTAL", "100", "90.00", "98", "3", "not reached with the loaded lists" } }));
    }

    // Equal frequencies: the wider range first, then code point order (not the
    // locale's: "zz" before "ää").
    void tiesByRangeThenCodePoint()
    {
        // No families: every token is off-list and nothing is known, so the 100 % goal needs every
        // type.
        StatsFixture store(0);
        store.addFile(QStringLiteral("/t/a.txt"),
            repeated({ { QStringLiteral("ää"), 2 }, { QStringLiteral("zz"), 2 }, { QStringLiteral("yy"), 2 },
                { QStringLiteral("mm"), 2 } }));
        // One mm in b.txt gives mm a range of 2 while its frequency in a.txt still ties the others
        // at 2.
        store.addFile(QStringLiteral("/t/b.txt"), { QStringLiteral("mm") });
        const CoverageGoals goals
            = compute(store, { QStringLiteral("/t/a.txt"), QStringLiteral("/t/b.txt") }, 0, GoalUnit::Types, { 100.0 });
        // mm leads on range; the rest tie on frequency and range and fall into code point order,
        // where ä (U+00E4) sorts after z.
        QCOMPARE(unitsOf(goals.texts.at(0)), texts({ "mm", "yy", "zz", "ää" }));
        QCOMPARE(goals.texts.at(0).preTeach.at(0).range, 2);
        QCOMPARE(goals.texts.at(0).preTeach.at(1).range, 1);
    }

    // Whole lists reach 95 % with both lists known; 98 % is not reached since
    // the off-list share stays. Ignored words count as known from the start,
    // and the coverage with the known lists is the coverage panel's.
    void goalsByWholeLists_data()
    {
        QTest::addColumn<int>("known");
        QTest::addColumn<double>("coverage");
        QTest::addColumn<int>("unitsFor95");
        // The ignored holmes gives 5 % at level 0, aa adds 80 and bb adds 10. With none known, 95
        // % needs aa then bb (5, 85, 95): 2 units; with the first list known, bb alone; with both,
        // none.
        QTest::newRow("none known") << 0 << 5.0 << 2;
        QTest::newRow("first known") << 1 << 85.0 << 1;
        QTest::newRow("both known") << 2 << 95.0 << 0;
    }
    void goalsByWholeLists()
    {
        QFETCH(int, known);
        QFETCH(double, coverage);
        QFETCH(int, unitsFor95);
        StatsFixture store(2);
        store.addFamily(0, QStringLiteral("first"), QStringLiteral("aa"), { QStringLiteral("aa") });
        store.addFamily(1, QStringLiteral("second"), QStringLiteral("bb"), { QStringLiteral("bb") });
        store.addFamily(2, QStringLiteral("ignore_list"), QStringLiteral("holmes"), { QStringLiteral("holmes") });
        // The file id is kept to ask the coverage panel about the same text below.
        const QVariant id = store.addFile(QStringLiteral("/t/a.txt"),
            repeated({ { QStringLiteral("aa"), 80 }, { QStringLiteral("bb"), 10 }, { QStringLiteral("holmes"), 5 },
                { QStringLiteral("xx"), 5 } }));
        const CoverageGoals goals = compute(store, { QStringLiteral("/t/a.txt") }, known);
        const TextGoals &text = goals.texts.at(0);
        QCOMPARE(text.knownCoverage, coverage);
        // Level 2 reaches 95 % whatever is known; 98 % is never reached because the 5 xx tokens
        // stay off-list.
        QCOMPARE(text.goals.at(0).levelReached, 2);
        QCOMPARE(text.goals.at(1).levelReached, GoalOutcome::kNotReached);
        QCOMPARE(text.goals.at(0).unitsNeeded, unitsFor95);
        QCOMPARE(text.levelCoverage, (QList<double> { 5.0, 85.0, 95.0 }));
        // Ignored words count as known, so holmes is never offered as a unit to pre-teach.
        QVERIFY(!unitsOf(text).contains(QStringLiteral("holmes")));

        CreateProfileTable profile(store.store());
        const auto panel = profile.get_coverage_stats(FileId(id), true);
        QVERIFY2(panel.ok(), qPrintable(panel.error()));
        // The panel's coverage entry 2, the slot the ignore list was added at, is taken as the
        // ignored share, and the entry of each known level is added to it.
        double panelKnown = panel.value().coverage.value(2);
        for (int level = 0; level < known; ++level)
            panelKnown += panel.value().coverage.value(level);
        QCOMPARE(text.knownCoverage, panelKnown);
    }

    // A family's forms are one headword unit at its list; off-list forms are their own headwords.
    void headwordUnitMergesFamilies()
    {
        StatsFixture store(2);
        store.addFamily(0, QStringLiteral("first"), QStringLiteral("the"), { QStringLiteral("the") });
        store.addFamily(1, QStringLiteral("second"), QStringLiteral("go"),
            { QStringLiteral("go"), QStringLiteral("goes"), QStringLiteral("went") });
        store.addFile(QStringLiteral("/t/a.txt"),
            repeated({ { QStringLiteral("the"), 10 }, { QStringLiteral("went"), 2 }, { QStringLiteral("go"), 1 },
                { QStringLiteral("goes"), 1 }, { QStringLiteral("xx"), 3 } }));
        const QStringList paths { QStringLiteral("/t/a.txt") };
        // 17 tokens, 10 of them the known "the". By types, xx (3) comes first, then went (2), then
        // go and goes, tied at 1, in code point order.
        const CoverageGoals types = compute(store, paths, 1, GoalUnit::Types, { 100.0 });
        QCOMPARE(unitsOf(types.texts.at(0)), texts({ "xx", "went", "go", "goes" }));
        // As headwords, go, goes and went form one unit go of frequency 4 at list 2: (10 + 4) / 17
        // = 82.35 %, and xx then brings the text to 100 %.
        const CoverageGoals headwords = compute(store, paths, 1, GoalUnit::Headwords, { 100.0 });
        QCOMPARE(pre_teach_rows(headwords, headwords.texts.at(0)),
            cells({ { "rank", "headword", "level", "list", "freq", "range", "coverage_%" },
                { "1", "go", "2", "second", "4", "1", "82.35" },
                { "2", "xx", "off-list", "off-list", "3", "1", "100.00" } }));
    }

    // The set adds the texts' counts; each text keeps its own order, with the
    // range taken across all texts.
    void setOverTwoTexts()
    {
        StatsFixture store(1);
        store.addFamily(0, QStringLiteral("first"), QStringLiteral("the"), { QStringLiteral("the") });
        store.addFile(QStringLiteral("/t/a.txt"),
            repeated({ { QStringLiteral("the"), 6 }, { QStringLiteral("xx"), 3 }, { QStringLiteral("yy"), 1 } }));
        store.addFile(QStringLiteral("/t/b.txt"),
            repeated({ { QStringLiteral("the"), 4 }, { QStringLiteral("yy"), 3 }, { QStringLiteral("zz"), 2 } }));
        // Not a target: left out of every count.
        store.addFile(QStringLiteral("viewer_inline_data"), repeated({ { QStringLiteral("yy"), 50 } }));
        // Totals over both targets: 10 + 9 = 19 tokens, of which 6 + 4 = 10 are the known "the".
        const CoverageGoals goals
            = compute(store, { QStringLiteral("/t/a.txt"), QStringLiteral("/t/b.txt") }, 1, GoalUnit::Types, { 100.0 });
        // In a.txt xx (3) beats yy (1); in b.txt yy (3) beats zz (2).
        QCOMPARE(unitsOf(goals.texts.at(0)), texts({ "xx", "yy" }));
        QCOMPARE(unitsOf(goals.texts.at(1)), texts({ "yy", "zz" }));
        // In the set yy counts 1 + 3 = 4 over both texts: (10 + 4) / 19 = 73.68 %, then xx gives
        // 17 / 19 = 89.47 %, then zz 100 %.
        QCOMPARE(pre_teach_rows(goals, goals.set),
            cells({ { "rank", "type", "level", "list", "freq", "range", "coverage_%" },
                { "1", "yy", "off-list", "off-list", "4", "2", "73.68" },
                { "2", "xx", "off-list", "off-list", "3", "1", "89.47" },
                { "3", "zz", "off-list", "off-list", "2", "1", "100.00" } }));
        QCOMPARE(goals.set.tokens, 19);
        QCOMPARE(goals.set.knownCoverage, 10.0 / 19.0 * 100.0);
    }

    // A text without tokens reaches nothing; a goal out of range is refused.
    void emptyTextAndBadGoal()
    {
        StatsFixture store(1);
        store.registerText(QStringLiteral("/t/empty.txt"));
        const CoverageGoals goals = compute(store, { QStringLiteral("/t/empty.txt") }, 1);
        QCOMPARE(goals.texts.at(0).tokens, 0);
        // A text with no tokens has no coverage to raise, so both the unit count and the level
        // report kNotReached, and no units are listed.
        QCOMPARE(goals.texts.at(0).goals.at(0).unitsNeeded, GoalOutcome::kNotReached);
        QCOMPARE(goals.texts.at(0).goals.at(0).levelReached, GoalOutcome::kNotReached);
        QVERIFY(goals.texts.at(0).preTeach.isEmpty());

        // This request carries no target paths; a goal above 100 on its own must make it fail.
        CoverageGoalsRequest request;
        request.goals = { 101.0 };
        QVERIFY(!compute_coverage_goals(store.store(), request).ok());
    }
};

QTEST_GUILESS_MAIN(TestCoverageGoals)
#include "test_coveragegoals.moc"
