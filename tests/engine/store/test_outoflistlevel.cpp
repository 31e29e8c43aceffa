/*
 * Checks that every place deriving the out-of-list level agrees: the OutOfListLevel rule, the
 * pairs LevelColorScheme builds, and the level read back from a level_colors table built from
 * those pairs. For n list colours the level is n + 1, and listCount maps it back to n. Separate
 * tests cover input with no list level and a store without the colour table.
 */
#include "config/InBuiltLists.h"
#include "config/Settings.h"
#include "profiling/LevelColorScheme.h"
#include "store/CreateLevelColorsTable.h"
#include "store/OutOfListLevel.h"

#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"

using namespace tallymere;

class TestOutOfListLevel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rule, the pairs the coverage panel and the CLI build, and the
    // colour table built from them must all name the same level.
    void oneLevelEverywhere_data()
    {
        QTest::addColumn<QStringList>("listColors");
        QTest::addColumn<int>("outLevel");
        // No lists give level 1, one list gives 2 and six give 7; the named set is expected to
        // give six colours as well.
        QTest::newRow("no lists") << QStringList() << 1;
        QTest::newRow("1 list") << LevelColorScheme::hueColors(1) << 2;
        QTest::newRow("6 lists") << LevelColorScheme::hueColors(6) << 7;
        QTest::newRow("6 lists with a set's colours") << InBuiltLists::setColors(QStringLiteral("cefr")) << 7;
    }

    void oneLevelEverywhere()
    {
        QFETCH(QStringList, listColors);
        QFETCH(int, outLevel);
        const int listCount = static_cast<int>(listColors.size());
        QCOMPARE(OutOfListLevel::forListCount(listCount), outLevel);
        // listCount undoes forListCount, e.g. 7 gives back 6.
        QCOMPARE(OutOfListLevel::listCount(outLevel), listCount);

        // The pairs come from the list colours with false and "black" as the other arguments.
        const LevelColorPairs pairs = LevelColorScheme::levelColorPairs(listColors, false, QStringLiteral("black"));
        QCOMPARE(OutOfListLevel::ofPairs(pairs), std::optional<int>(outLevel));
        // The out-of-list row is the orange one in the non-list mode.
        QCOMPARE(pairs.last(), LevelColorPair(outLevel, LevelColorScheme::nonListColor()));

        QTemporaryDir dir;
        auto connection = TestSupport::openStore(dir);
        Settings::level_color_pairs = pairs;
        CreateLevelColorsTable table(*connection);
        QVERIFY(table.start().ok());
        // Reading the built table and asking the table object both give the same level.
        QCOMPARE(OutOfListLevel::read(*connection).value(), std::optional<int>(outLevel));
        QCOMPARE(table.get_out_list_id().value(), std::optional<int>(outLevel));
    }

    // The mark of the text before the first token (-1) is no level of a list.
    void noLevelFromZero()
    {
        // Neither an empty pair list nor one holding only level -1 has an out-of-list level.
        QCOMPARE(OutOfListLevel::ofPairs({}), std::optional<int>());
        QCOMPARE(OutOfListLevel::ofPairs({ { -1, QString() } }), std::optional<int>());
        QCOMPARE(OutOfListLevel::listCount(0), 0);

        QTemporaryDir dir;
        auto connection = TestSupport::openStore(dir);
        CreateLevelColorsTable table(*connection);
        QVERIFY(table.create_table().ok());
        QCOMPARE(OutOfListLevel::read(*connection).value(), std::optional<int>());
        // Adding no pairs still writes the -1 row, so the table holds one row and read still finds
        // no level.
        QVERIFY(table.add_values_to_db({}).ok());
        QCOMPARE(connection->rows(QStringLiteral("SELECT * FROM level_colors"))->size(), 1);
        QCOMPARE(OutOfListLevel::read(*connection).value(), std::optional<int>());
    }

    void storeWithoutColourTableFails()
    {
        QTemporaryDir dir;
        auto connection = TestSupport::openStore(dir);
        // With level_colors dropped, read fails instead of returning an empty optional.
        connection->db().exec("DROP TABLE IF EXISTS level_colors");
        QVERIFY(!OutOfListLevel::read(*connection).ok());
    }
};

QTEST_GUILESS_MAIN(TestOutOfListLevel)
#include "test_outoflistlevel.moc"
