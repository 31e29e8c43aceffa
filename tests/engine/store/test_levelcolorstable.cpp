/*
 * Tests how CreateLevelColorsTable builds level_colors from Settings::level_color_pairs and
 * reports the out-of-list level. start writes one row per pair, in the pairs' order, plus a last
 * row with level -1 and empty tags. get_out_list_id gives the largest level, as
 * OutOfListLevel::ofPairs does from the pairs alone. Lower-level calls are tried directly:
 * create_table, then add_values_to_db.
 */
#include "config/Settings.h"
#include "store/CreateLevelColorsTable.h"
#include "store/OutOfListLevel.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"

using namespace tallymere;

class TestLevelColorsTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rebuildFromPairs_data()
    {
        QTest::addColumn<LevelColorPairs>("pairs");
        QTest::addColumn<int>("outListId");
        // The expected id is the largest level in the pairs: 1 here, 4 for three lists and 2 when
        // the pairs are out of order.
        QTest::newRow("no lists") << LevelColorPairs { { 0, QStringLiteral("green") }, { 1, QStringLiteral("black") } }
                                  << 1;
        QTest::newRow("three lists") << LevelColorPairs { { 0, QStringLiteral("#ff0000") },
            { 1, QStringLiteral("#00ff00") }, { 2, QStringLiteral("#0000ff") }, { 3, QStringLiteral("green") },
            { 4, QStringLiteral("orange") } }
                                     << 4;
        // The largest level, wherever it stands.
        QTest::newRow("out of order") << LevelColorPairs { { 2, QStringLiteral("orange") },
            { 0, QStringLiteral("#ff0000") }, { 1, QStringLiteral("green") } }
                                      << 2;
    }

    void rebuildFromPairs()
    {
        QFETCH(LevelColorPairs, pairs);
        QFETCH(int, outListId);
        QTemporaryDir dir;
        auto connection = TestSupport::openStore(dir);
        CreateLevelColorsTable table(*connection);
        Settings::level_color_pairs = pairs;
        QSignalSpy progress(&table, &Notifier::signalProgress);
        QSignalSpy finished(&table, &Notifier::signalFinished);
        QVERIFY(table.start().ok());
        // Each start emits exactly one progress signal and one finished signal.
        QCOMPARE(progress.size(), 1);
        QCOMPARE(finished.size(), 1);

        const auto rows = connection->rows(QStringLiteral("SELECT level, pre_tag, post_tag FROM level_colors"));
        QCOMPARE(rows->size(), pairs.size() + 1);
        for (int i = 0; i < pairs.size(); ++i) {
            QCOMPARE(rows->at(i).value(QStringLiteral("level")).toInt(), pairs.at(i).first);
            // Each colour is wrapped in a span, e.g. "green" gives <span style="color:green"> with
            // </span> as the post tag.
            QCOMPARE(rows->at(i).value(QStringLiteral("pre_tag")).toString(),
                QStringLiteral("<span style=\"color:%1\">").arg(pairs.at(i).second));
            QCOMPARE(rows->at(i).value(QStringLiteral("post_tag")).toString(), QStringLiteral("</span>"));
        }
        // The extra last row has level -1 and empty tags.
        QCOMPARE(rows->last().value(QStringLiteral("level")).toInt(), -1);
        QCOMPARE(rows->last().value(QStringLiteral("pre_tag")).toString(), QString());
        QCOMPARE(rows->last().value(QStringLiteral("post_tag")).toString(), QString());
        QCOMPARE(table.get_out_list_id().value(), std::optional<int>(outListId));
        // A view reads the same level from the pairs, without the store.
        QCOMPARE(OutOfListLevel::ofPairs(pairs), std::optional<int>(outListId));

        // A second rebuild replaces, never appends.
        QVERIFY(table.start().ok());
        QCOMPARE(connection->rows(QStringLiteral("SELECT * FROM level_colors"))->size(), pairs.size() + 1);
    }

    void emptyTableHasNoOutListId()
    {
        QTemporaryDir dir;
        auto connection = TestSupport::openStore(dir);
        CreateLevelColorsTable table(*connection);
        // create_table alone leaves the table empty, so there is no out-of-list id.
        QVERIFY(table.create_table().ok());
        QCOMPARE(table.get_out_list_id().value(), std::optional<int>());
        // Adding one pair also writes the -1 row, giving two rows and an id of 0.
        QVERIFY(table.add_values_to_db({ { 0, QStringLiteral("red") } }).ok());
        QCOMPARE(table.get_out_list_id().value(), std::optional<int>(0));
        QCOMPARE(connection->rows(QStringLiteral("SELECT * FROM level_colors"))->size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestLevelColorsTable)
#include "test_levelcolorstable.moc"
