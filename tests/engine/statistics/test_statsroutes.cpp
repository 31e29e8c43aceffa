/*
 * Builds the same awkward store once per route and checks that every statistics table and both
 * scratch count tables come out identical. fill adds case variants of listed forms, two paths
 * differing only in case, a non-path text name and an empty text. It also adds a text registered
 * twice, rows of an unregistered text, and raw profile rows with another headword or none. build
 * runs each record's builder on the chosen route, or build_statistics as one shared scan, and
 * dumps every table in a fixed order so the runs line up index by index. sameFailures repeats the
 * comparison for a store without profile.
 */
#include "statistics/CreateStatsCoverage.h"
#include "statistics/CreateStatsTypes.h"
#include "statistics/StatsTables.h"
#include "statistics/StatsUpdate.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "StatsFixture.h"

using namespace tallymere;

// The one-pass route of every builder gives the same tables as the grouped
// queries, on a store holding the awkward cases.
class TestStatsRoutes : public QObject
{
    Q_OBJECT

    static void fill(StatsFixture &f)
    {
        f.addFamily(0, QStringLiteral("one"), QStringLiteral("go"),
            { QStringLiteral("go"), QStringLiteral("Go"), QStringLiteral("goes"), QStringLiteral("went") });
        f.addFamily(0, QStringLiteral("one"), QStringLiteral("the"), { QStringLiteral("the") });
        f.addFamily(1, QStringLiteral("two"), QStringLiteral("dog"), { QStringLiteral("dog"), QStringLiteral("DOGS") });
        f.addFamily(1, QStringLiteral("two"), QStringLiteral("éclair"), { QStringLiteral("éclair") });
        f.addFamily(2, QStringLiteral("ignore_list"), QStringLiteral("uh"), { QStringLiteral("uh") });
        // Both b.txt and B.txt get these words, so they occur in two texts whose paths differ only
        // in case.
        const QStringList common { QStringLiteral("the"), QStringLiteral("Go"), QStringLiteral("GO"),
            QStringLiteral("dogs"), QStringLiteral("zebra"), QStringLiteral("Éclair"), QStringLiteral("uh") };
        f.addFile(QStringLiteral("/t/b.txt"),
            common + repeated({ { QStringLiteral("went"), 4 }, { QStringLiteral("yak"), 2 } }));
        f.addFile(QStringLiteral("/t/B.txt"),
            common + repeated({ { QStringLiteral("the"), 3 }, { QStringLiteral("apple"), 2 } }));
        f.addFile(QStringLiteral("viewer_inline_data"), { QStringLiteral("dog"), QStringLiteral("the") });
        f.registerText(QStringLiteral("/t/empty.txt"));
        // Registered twice, and rows of a text that is not registered.
        const QVariant twice
            = f.addFile(QStringLiteral("/t/twice.txt"), { QStringLiteral("cat"), QStringLiteral("the") });
        f.registerText(QStringLiteral("/t/twice.txt"));
        f.addText(QVariant(qint64(424242)), { QStringLiteral("ghost"), QStringLiteral("the") });
        // A type carrying another headword in another text, and rows without a headword.
        f.exec(QStringLiteral("INSERT INTO profile VALUES ('yak', 'yak', NULL, 'animal', 424242, 3, 3, ' ')"));
        f.exec(QStringLiteral("INSERT INTO profile VALUES ('odd', 'odd', NULL, NULL, 424242, 4, 3, ' ')"));
        f.exec(QStringLiteral("INSERT INTO profile VALUES ('odd', 'odd', NULL, NULL, %1, 3, 3, ' ')")
                   .arg(twice.toLongLong()));
    }

    static QList<QList<QStringList>> build(StatsBuilder::Route route, bool sharedScan = false)
    {
        // Each build gets a fresh fixture, so the routes never share tables or scratch rows.
        StatsFixture f(2);
        fill(f);
        if (sharedScan) {
            // The update's own run: the six in order over one shared scan, on the default route.
            Q_ASSERT(route == StatsBuilder::Route::OnePass);
            // build_statistics returns one status per builder; any failure aborts the whole test
            // run through qFatal.
            for (const Status &status : build_statistics(f.store())) {
                if (!status.ok())
                    qFatal("a builder failed: %s", qPrintable(status.error()));
            }
        } else {
            for (const StatsTableInfo &info : statsTables()) {
                const std::unique_ptr<StatsBuilder> builder = info.makeBuilder(f.store());
                builder->setRoute(route);
                if (!builder->build().ok())
                    qFatal("a builder failed");
            }
        }
        // Tables are dumped in statsTables order, then the two scratch tables sorted by column
        // position, so index i names the same table in every run and row order does not depend on
        // the route.
        QList<QList<QStringList>> tables;
        for (const StatsTableInfo &info : statsTables())
            tables.append(f.table(QStringLiteral("SELECT * FROM %1 ORDER BY row_id").arg(info.table)));
        tables.append(f.table(QStringLiteral("SELECT * FROM temp_token_counts ORDER BY 1, 2, 4")));
        tables.append(f.table(QStringLiteral("SELECT * FROM temp_headword_counts ORDER BY 1, 3")));
        return tables;
    }

private Q_SLOTS:
    void sameTables()
    {
        const auto grouped = build(StatsBuilder::Route::Grouped);
        const auto onePass = build(StatsBuilder::Route::OnePass);
        const auto shared = build(StatsBuilder::Route::OnePass, true);
        QCOMPARE(onePass.size(), grouped.size());
        for (qsizetype i = 0; i < grouped.size(); ++i) {
            // A non-empty dump keeps the comparison from passing on tables that hold nothing.
            QVERIFY(!grouped.at(i).isEmpty());
            QCOMPARE(onePass.at(i), grouped.at(i));
            QCOMPARE(shared.at(i), grouped.at(i));
        }
        // The store's own counts on the case variants: Go and GO once each at level 1 in each text.
        QCOMPARE(grouped.at(2).first().mid(1, 3), texts({ "one", "1", "16" }));
    }

    void sameFailures()
    {
        // Without profile, each route reports the same errors and leaves the same rows.
        QList<QStringList> reports;
        for (const auto route : { StatsBuilder::Route::Grouped, StatsBuilder::Route::OnePass }) {
            StatsFixture f(1);
            f.exec(QStringLiteral("DROP TABLE profile"));
            CreateStatsTypes types(f.store());
            CreateStatsCoverage coverage(f.store());
            QStringList report;
            // The lambda appends to report, which outlives both builders, so the warnings of both
            // are gathered in the order the builders run.
            for (StatsBuilder *builder : std::initializer_list<StatsBuilder *> { &types, &coverage }) {
                builder->setRoute(route);
                QObject::connect(
                    builder, &Notifier::signalWarning, [&report](const QString &text) { report.append(text); });
            }
            QVERIFY(!types.start().ok());
            QVERIFY(!coverage.start().ok());
            // Each builder fails with the same message and leaves its table without rows on either
            // route.
            report.append(f.table(QStringLiteral("SELECT COUNT(*) FROM stats_types")).first());
            report.append(f.table(QStringLiteral("SELECT COUNT(*) FROM stats_coverage")).first());
            reports.append(report);
        }
        QCOMPARE(reports.at(0),
            (QStringList { QStringLiteral("Warning (db error): no such table: profile"),
                QStringLiteral("Warning (db error): no such table: profile"), QStringLiteral("0"),
                QStringLiteral("0") }));
        QCOMPARE(reports.at(1), reports.at(0));
    }
};

QTEST_GUILESS_MAIN(TestStatsRoutes)
#include "test_statsroutes.moc"
