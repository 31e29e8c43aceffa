/*
 * Checks how LevelColorScheme picks colours for level lists. It covers hue colours evenly spaced
 * for a count of lists, and the level-to-colour pairs built from a list count, whether list or
 * non-list words are shown, and which lists are ticked. It also checks the CEFR colours that
 * InBuiltLists gives only for the built-in CEFR set, in its order and place. The helpers at the
 * top compute WCAG contrast, so the CEFR colours can be checked for reading on white.
 */
#include "profiling/LevelColorScheme.h"

#include "config/InBuiltLists.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace tallymere;

namespace
{
// The relative luminance of "#rrggbb" by the WCAG 2 definition.
double luminance(const QString &color)
{
    // Turns the two hex digits starting at index at into a linear value: values up to 0.04045
    // scale straight down, larger ones go through the 2.4 power curve. For example, ff gives 1.0
    // and 00 gives 0.
    auto linear = [&](int at) {
        const double c = color.mid(at, 2).toInt(nullptr, 16) / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // Indices 1, 3 and 5 skip the leading '#' and pick red, green and blue; the weights sum to 1,
    // so white gives 1 and black 0.
    return 0.2126 * linear(1) + 0.7152 * linear(3) + 0.0722 * linear(5);
}

// White's luminance is 1: the ratio is (1 + 0.05) / (L + 0.05).
double contrastOnWhite(const QString &color)
{
    // Black has luminance 0, so its ratio is 1.05 / 0.05 = 21, the highest possible; white gives
    // 1.
    return 1.05 / (luminance(color) + 0.05);
}

// value() is taken unchecked, so the built-in cefr set must resolve; it gives the paths of the
// set's list files in set order.
QStringList cefrLists()
{
    return InBuiltLists::levelLists(QStringLiteral("cefr")).value();
}
} // namespace

class TestLevelColorScheme : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected colours step the hue by 1/count of the circle, with the other channels at 66:
    // three lists give a red, a green and a blue tint, and four start at red and step a quarter
    // turn. Zero lists give no colours.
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

    // Every row uses three lists, so levels 0 to 2 are the lists, 3 is the ignored level and 4 the
    // out-of-lists level. An empty ticked list acts as all ticked, and an unticked list level
    // turns red only when non-list words are shown.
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
        // The all-ticked rows pass an empty ticked list, which must mean every list is ticked.
        QCOMPARE(LevelColorScheme::levelColorPairs(3, isIn, QStringLiteral("black"), ticked), pairs);
    }

    void noListsGiveIgnoredAndOutOfLists()
    {
        // With no lists the ignored level becomes 0 and out-of-lists 1; only the out-of-lists
        // colour follows isIn: orange when false, the given default white when true.
        QCOMPARE(LevelColorScheme::levelColorPairs(0, false, QStringLiteral("white")),
            (LevelColorPairs { { 0, QStringLiteral("green") }, { 1, QStringLiteral("orange") } }));
        QCOMPARE(LevelColorScheme::levelColorPairs(0, true, QStringLiteral("white")),
            (LevelColorPairs { { 0, QStringLiteral("green") }, { 1, QStringLiteral("white") } }));
    }

    // Each CEFR level reads on white (4.5:1, the ratio for body text), is
    // darker than the level below it, and stays apart from the fixed colours.
    void cefrColorsReadOnWhite_data()
    {
        QTest::addColumn<int>("level");
        // Row names follow the six levels in set order, so level indexes the set's colour list
        // directly.
        const char *names[] = { "A1", "A2", "B1", "B2", "C1", "C2" };
        for (int level = 0; level < 6; ++level)
            QTest::newRow(names[level]) << level;
    }

    void cefrColorsReadOnWhite()
    {
        QFETCH(int, level);
        const QStringList colors = InBuiltLists::setColors(QStringLiteral("cefr"));
        QCOMPARE(colors.size(), 6);
        const QString color = colors.at(level);
        // luminance reads fixed offsets, so only the seven-character #rrggbb form can be measured.
        QVERIFY2(color.size() == 7 && color.startsWith(QLatin1Char('#')), qPrintable(color));
        QVERIFY2(
            contrastOnWhite(color) >= 4.5, qPrintable(QStringLiteral("%1: %2").arg(color).arg(contrastOnWhite(color))));
        // Strictly darker than the level before, so the colours darken from A1 to C2.
        if (level > 0)
            QVERIFY(luminance(color) < luminance(colors.at(level - 1)));
        // "green", "orange" and "red" as named colours.
        for (const QString &fixed :
            { QStringLiteral("#008000"), QStringLiteral("#ffa500"), QStringLiteral("#ff0000") }) {
            // Sums the absolute differences of the three channels, from 0 to 765; at least 150
            // keeps each level apart from the ignored, out-of-lists and unticked colours.
            int distance = 0;
            for (int at : { 1, 3, 5 })
                distance += std::abs(color.mid(at, 2).toInt(nullptr, 16) - fixed.mid(at, 2).toInt(nullptr, 16));
            QVERIFY2(distance >= 150, qPrintable(QStringLiteral("%1 is close to %2").arg(color, fixed)));
        }
    }

    // Only the whole CEFR set in its order takes its own colours; every other
    // choice of lists keeps the hue colours.
    void listColors_data()
    {
        QTest::addColumn<QStringList>("lists");
        QTest::addColumn<QStringList>("colors");
        const QStringList cefr = cefrLists();
        QTest::newRow("the CEFR set") << cefr << InBuiltLists::setColors(QStringLiteral("cefr"));
        // The GSL set has three lists and is not the CEFR set, so it takes three hues.
        QTest::newRow("the GSL set") << InBuiltLists::levelLists(QStringLiteral("gsl")).value()
                                     << LevelColorScheme::hueColors(3);
        QTest::newRow("five CEFR lists") << cefr.mid(0, 5) << LevelColorScheme::hueColors(5);
        QStringList reversed = cefr;
        std::reverse(reversed.begin(), reversed.end());
        // The same six files in another order take six hues, so order counts, not only which files
        // are chosen.
        QTest::newRow("the CEFR lists reversed") << reversed << LevelColorScheme::hueColors(6);
        // No lists give no colours at all, not a fallback.
        QTest::newRow("no lists") << QStringList() << QStringList();
    }

    void listColors()
    {
        QFETCH(QStringList, lists);
        QFETCH(QStringList, colors);
        QCOMPARE(LevelColorScheme::listColors(lists), colors);
    }

    // A copy of the set in a folder of the same name elsewhere is the user's:
    // it keeps the hue colours.
    void copyOfTheCefrSetKeepsHues()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Only the folder's location differs from the built-in set; its name and the file names
        // and contents are the same.
        const QDir copy(dir.filePath(QStringLiteral("cefrj_1.5_and_octanove_1.0")));
        QVERIFY(QDir().mkpath(copy.path()));
        QStringList paths;
        for (const QString &list : cefrLists()) {
            paths << copy.filePath(QFileInfo(list).fileName());
            // QFile::copy fails when the target exists; the new temporary folder starts empty, so
            // each file is copied once.
            QVERIFY(QFile::copy(list, paths.last()));
        }
        QCOMPARE(LevelColorScheme::listColors(paths), LevelColorScheme::hueColors(6));
    }
};

// Runs without a GUI application; the scheme works on strings only.
QTEST_GUILESS_MAIN(TestLevelColorScheme)
#include "test_levelcolorscheme.moc"
