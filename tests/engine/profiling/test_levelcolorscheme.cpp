#include "profiling/LevelColorScheme.h"

#include <QTest>

using namespace tallymere;

class TestLevelColorScheme : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hueColors_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("colors");
        QTest::newRow("three") << 3
                               << QStringList { QStringLiteral("#ff6666"), QStringLiteral("#66ff66"),
                                      QStringLiteral("#6666ff") };
        QTest::newRow("four") << 4
                              << QStringList { QStringLiteral("#ff6666"), QStringLiteral("#b2ff66"),
                                     QStringLiteral("#66ffff"), QStringLiteral("#b266ff") };
        QTest::newRow("none") << 0 << QStringList();
    }

    void hueColors()
    {
        QFETCH(int, count);
        QFETCH(QStringList, colors);
        QCOMPARE(LevelColorScheme::hueColors(count), colors);
    }

    void hueChannelsAreTruncated()
    {
        // Hue 2/7: the red channel is 145.7, written 91, not 92.
        QCOMPARE(LevelColorScheme::hueColor(2, 7), QStringLiteral("#91ff66"));
    }

    void levelColorPairs_data()
    {
        QTest::addColumn<bool>("isIn");
        QTest::addColumn<QList<bool>>("ticked");
        QTest::addColumn<LevelColorPairs>("pairs");
        const QString black = QStringLiteral("black");
        QTest::newRow("non-list words, all ticked")
            << false << QList<bool> {}
            << LevelColorPairs { { 0, black }, { 1, black }, { 2, black }, { 3, QStringLiteral("green") },
                   { 4, QStringLiteral("orange") } };
        QTest::newRow("list words, all ticked")
            << true << QList<bool> {}
            << LevelColorPairs { { 0, QStringLiteral("#ff6666") }, { 1, QStringLiteral("#66ff66") },
                   { 2, QStringLiteral("#6666ff") }, { 3, QStringLiteral("green") }, { 4, black } };
        QTest::newRow("list words, list 2 unticked")
            << true << QList<bool> { true, false, true }
            << LevelColorPairs { { 0, QStringLiteral("#ff6666") }, { 1, black }, { 2, QStringLiteral("#6666ff") },
                   { 3, QStringLiteral("green") }, { 4, black } };
        QTest::newRow("non-list words, list 2 unticked")
            << false << QList<bool> { true, false, true }
            << LevelColorPairs { { 0, black }, { 1, QStringLiteral("red") }, { 2, black },
                   { 3, QStringLiteral("green") }, { 4, QStringLiteral("orange") } };
    }

    void levelColorPairs()
    {
        QFETCH(bool, isIn);
        QFETCH(QList<bool>, ticked);
        QFETCH(LevelColorPairs, pairs);
        QCOMPARE(LevelColorScheme::levelColorPairs(3, isIn, QStringLiteral("black"), ticked), pairs);
    }

    void noListsGiveIgnoredAndOutOfLists()
    {
        QCOMPARE(LevelColorScheme::levelColorPairs(0, false, QStringLiteral("white")),
            (LevelColorPairs { { 0, QStringLiteral("green") }, { 1, QStringLiteral("orange") } }));
        QCOMPARE(LevelColorScheme::levelColorPairs(0, true, QStringLiteral("white")),
            (LevelColorPairs { { 0, QStringLiteral("green") }, { 1, QStringLiteral("white") } }));
    }
};

QTEST_GUILESS_MAIN(TestLevelColorScheme)
#include "test_levelcolorscheme.moc"
