/*
 * Checks the type and headword frequency builders against a fixture store. Each test registers
 * word families and token lists, runs CreateStatsTypes and CreateStatsHeadwords through start(),
 * and compares the rows read back with SQL, or the table a builder keeps in memory. Both tables
 * have fixed columns followed by one frequency column per registered text, numbered in the path
 * order of the input file table. The column-order test builds that input file table first so it
 * can compare against it. The failure case drops a base table and checks that each step reports
 * its own warning while the scratch count still runs.
 */
#include "statistics/CreateStatsHeadwords.h"
#include "statistics/CreateStatsInputFiles.h"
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
        // Levels appear in the tables one above the stored level: the and go, stored at 0, show 1;
        // uh in the ignore list at 1 shows 2; words in no list, such as zulu, show 3.
        f.addFamily(0, QStringLiteral("one"), QStringLiteral("the"), { QStringLiteral("the") });
        f.addFamily(0, QStringLiteral("one"), QStringLiteral("go"), { QStringLiteral("go"), QStringLiteral("went") });
        f.addFamily(1, QStringLiteral("ignore_list"), QStringLiteral("uh"), { QStringLiteral("uh") });
        // Registered as c, a, b, numbered as the input file rows are, by path: a
        // (no token), b (the 5 times), c (the 10 times).
        f.addFile(QStringLiteral("/t/c.txt"),
            repeated({ { QStringLiteral("the"), 9 }, { QStringLiteral("The"), 1 }, { QStringLiteral("went"), 2 },
                { QStringLiteral("zulu"), 3 }, { QStringLiteral("uh"), 1 } }));
        // A registered text with no token still gets a frequency column, all zeros, and it counts
        // toward the nine columns checked below.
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
        // The spies watch only the type builder: its one start gives one progress signal, one time
        // signal and no warning.
        QCOMPARE(progress.size(), 1);
        QCOMPARE(time.size(), 1);
        QCOMPARE(warnings.size(), 0);

        // Equal frequencies in code-point order: alpha, go, zulu; then uh, zebra, éclair.
        QCOMPARE(f.table(QStringLiteral("SELECT * FROM stats_types")),
            cells({ { "1", "the", "the", "1", "15", "2", "0", "5", "10" },
                { "2", "alpha", "alpha", "3", "3", "1", "0", "3", "0" },
                { "3", "go", "go", "1", "3", "1", "0", "3", "0" },
                { "4", "zulu", "zulu", "3", "3", "1", "0", "0", "3" },
                { "5", "went", "go", "1", "2", "1", "0", "0", "2" }, { "6", "uh", "uh", "2", "1", "1", "0", "0", "1" },
                { "7", "zebra", "zebra", "3", "1", "1", "0", "1", "0" },
                { "8", "éclair", "éclair", "3", "1", "1", "0", "1", "0" } }));
        // Headword rows add up their types: go has 3 in b and went has 2 in c, so go gets freq 5,
        // range 2 and file columns 0, 3, 2. The type row for the reads 15, which is 5 in b plus 9
        // the and 1 The in c, as types are folded to lower case.
        QCOMPARE(f.table(QStringLiteral("SELECT * FROM stats_headwords")),
            cells({ { "1", "the", "1", "15", "2", "0", "5", "10" }, { "2", "go", "1", "5", "2", "0", "3", "2" },
                { "3", "alpha", "3", "3", "1", "0", "3", "0" }, { "4", "zulu", "3", "3", "1", "0", "0", "3" },
                { "5", "uh", "2", "1", "1", "0", "0", "1" }, { "6", "zebra", "3", "1", "1", "0", "1", "0" },
                { "7", "éclair", "3", "1", "1", "0", "1", "0" } }));
        // Six fixed columns, then file_1_freq to file_3_freq for a, b and c in path order.
        QCOMPARE(f.table(QStringLiteral("SELECT name FROM pragma_table_info('stats_types')")),
            cells({ { "row_id" }, { "type" }, { "headword" }, { "level" }, { "freq" }, { "range" }, { "file_1_freq" },
                { "file_2_freq" }, { "file_3_freq" } }));

        // A second build starts from fresh scratch tables.
        QVERIFY(types.start().ok());
        // 29 is the token total counted once: b has 5+3+3+1+1 = 13 and c has 9+1+2+3+1 = 16.
        QCOMPARE(f.table(QStringLiteral("SELECT COUNT(*), SUM(file_count) FROM temp_token_counts")),
            cells({ { "9", "29" } }));
    }

    // Column k is the text of the k-th row of the input file table, however
    // the texts were registered: the order of the paths' bytes (upper case
    // first, digits one by one, non-ASCII last), on every route, in the
    // store and in memory.
    void columnsFollowTheInputFileRows_data()
    {
        QTest::addColumn<QStringList>("registered");
        // Each row registers the texts in a different order; the expected columns stay the same
        // for all three.
        QTest::newRow("natural order") << texts({ "alpha", "émile", "text9", "text10", "Zeta" });
        QTest::newRow("reversed") << texts({ "émile", "text9", "text10", "alpha", "Zeta" });
        QTest::newRow("shuffled") << texts({ "text10", "Zeta", "émile", "alpha", "text9" });
    }

    void columnsFollowTheInputFileRows()
    {
        QFETCH(QStringList, registered);
        // Each text has its own number of tokens: the word the, then its own name.
        const QHash<QString, int> tokens { { QStringLiteral("alpha"), 1 }, { QStringLiteral("émile"), 2 },
            { QStringLiteral("text9"), 3 }, { QStringLiteral("text10"), 4 }, { QStringLiteral("Zeta"), 5 } };
        // Path byte order: /t/Zeta comes before /t/alpha because 'Z' is 0x5A and 'a' is 0x61.
        // text10 comes before text9 because '1' precedes '9', and émile is last because its first
        // byte is above 0x7F.
        const QStringList byPath = texts({ "Zeta", "alpha", "text10", "text9", "émile" });

        // InMemory also runs the one-pass route, since only Grouped selects the grouped route; it
        // differs only in where the table goes.
        enum class Mode { Grouped, OnePass, InMemory };
        for (const Mode mode : { Mode::Grouped, Mode::OnePass, Mode::InMemory }) {
            // A fresh fixture per mode, so no mode sees the tables or scratch rows left by the one
            // before.
            StatsFixture f(0);
            for (const QString &name : std::as_const(registered))
                f.addFile(QStringLiteral("/t/") + name + QStringLiteral(".txt"),
                    repeated({ { QStringLiteral("the"), tokens.value(name) - 1 }, { name, 1 } }));
            CreateStatsInputFiles files(f.store());
            QVERIFY(files.start().ok());
            QList<QStringList> inputRows;
            for (const QString &name : byPath)
                inputRows.append({ name, QString::number(tokens.value(name)) });
            inputRows.append({ QStringLiteral("TOTAL"), QStringLiteral("15") });
            QCOMPARE(
                f.table(QStringLiteral("SELECT file_name, tokens FROM stats_input_files ORDER BY row_id")), inputRows);

            CreateStatsTypes types(f.store());
            CreateStatsHeadwords headwords(f.store());
            for (FrequencyTableBuilder *builder :
                { static_cast<FrequencyTableBuilder *>(&types), static_cast<FrequencyTableBuilder *>(&headwords) }) {
                builder->setRoute(mode == Mode::Grouped ? StatsBuilder::Route::Grouped : StatsBuilder::Route::OnePass);
                // The first flag is false and the second true only in InMemory mode; the other two
                // modes write to the store.
                builder->setDestination(mode != Mode::InMemory, mode == Mode::InMemory);
            }
            QVERIFY(types.start().ok());
            QVERIFY(headwords.start().ok());
            for (const char *table : { "stats_types", "stats_headwords" }) {
                // The counts of each column, and the text whose own word it counts.
                QList<QStringList> columns;
                // Kept tables number columns from 0 and store each row's counts as column and
                // count pairs, so each column is summed by scanning every row.
                if (mode == Mode::InMemory) {
                    const auto kept = QLatin1String(table) == QLatin1String("stats_types") ? types.keptTable()
                                                                                           : headwords.keptTable();
                    QVERIFY(kept);
                    QCOMPARE(kept->columns(), 5);
                    for (int k = 0; k < kept->columns(); ++k) {
                        qint64 sum = 0;
                        QString own;
                        for (const FrequencyTable::Row &row : kept->rows()) {
                            for (const auto &[column, count] : row.counts) {
                                if (column != k)
                                    continue;
                                sum += count;
                                // Only a text's own name has range 1, so the item found here names
                                // the text of column k.
                                if (row.range == 1)
                                    own = QString::fromStdString(row.item.value_or(std::string()));
                            }
                        }
                        columns.append({ own, QString::number(sum) });
                    }
                } else {
                    const QString item = QLatin1String(table) == QLatin1String("stats_types")
                        ? QStringLiteral("type")
                        : QStringLiteral("headword");
                    // Store columns are numbered from 1 and named by frequencyColumn. The subquery
                    // finds the range-1 item with a nonzero count in that column, and the outer
                    // SUM totals the column.
                    for (int k = 1; k <= 5; ++k) {
                        const QString column = FrequencyTableBuilder::frequencyColumn(k);
                        columns.append(f.table(QStringLiteral("SELECT (SELECT %1 FROM %2 WHERE range = 1 AND %3 > 0), "
                                                              "SUM(%3) FROM %2")
                                                   .arg(item, QLatin1String(table), column))
                                           .first());
                    }
                }
                QList<QStringList> expected;
                for (const QString &name : byPath)
                    expected.append({ name.toLower(), QString::number(tokens.value(name)) });
                QCOMPARE(columns, expected);
            }
        }
    }

    // create_input_types_table and create_input_headwords_table empty the tables but keep one
    // column per registered text. That gives 6 + 2 = 8 columns for types and 5 + 2 = 7 for
    // headwords, even though the headword builder never started.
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

    // With no registered text the type table has only its six fixed columns and no row, and the
    // build still succeeds.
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
        // The start fails as a whole, yet three warnings arrive in step order: file_ids, then the
        // uncreated stats_headwords, then file_ids again.
        QVERIFY(!headwords.start().ok());
        QCOMPARE(warnings.size(), 3);
        QCOMPARE(warnings.at(0).first().toString(), QStringLiteral("Warning (db error): no such table: file_ids"));
        QCOMPARE(
            warnings.at(1).first().toString(), QStringLiteral("Warning (db error): no such table: stats_headwords"));
        QCOMPARE(warnings.at(2).first().toString(), QStringLiteral("Warning (db error): no such table: file_ids"));
        // The scratch count needs no registry, so x is still counted in one text.
        QCOMPARE(
            f.table(QStringLiteral("SELECT headword, file_count FROM temp_headword_counts")), cells({ { "x", "1" } }));
    }
};

QTEST_GUILESS_MAIN(TestStatsFrequency)
#include "test_statsfrequency.moc"
