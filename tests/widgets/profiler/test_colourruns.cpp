/*
 * Checks ColourRuns, which turns a tagged text's rows into an unbroken series of colour runs over
 * every character, using a level-to-colour map and a text colour for characters no row colours.
 * Each test builds runs from the same small sample and turns them into a string of one letter per
 * character with letters(), so a whole colouring can be compared at once. The tests cover colour
 * lookup per character, ranges relative to the start of a block, whether a stretch is all in one
 * colour, and how runs follow an insertion, a removal or a replacement.
 */
#include "widgets/profiler/ColourRuns.h"

#include <QTest>

using namespace tallymere;

namespace
{
const QColor kText(Qt::black);
// Level 2 maps to the same black as kText, so its token shows in letters() as '.', like the
// uncoloured gaps.
const TaggedTextDocument::LevelColours kColours { { 0, QColor(Qt::red) }, { 1, QColor(Qt::blue) },
    { 2, QColor(Qt::black) } };

// "ab cd  ef\ngh": ab and ef at level 0, cd at 1, gh at 2 (the text colour).
TaggedText sample()
{
    TaggedText tagged;
    tagged.text = QStringLiteral("ab cd  ef\ngh");
    // By the sample's comment, each row begins with start, length and level: (3, 2, 1) puts "cd"
    // at level 1.
    tagged.rows = { { 0, 2, 0, 0 }, { 3, 2, 1, 0 }, { 7, 2, 0, 0 }, { 10, 2, 2, 0 } };
    return tagged;
}

// One letter a character: r red, b blue, . the text colour.
QString letters(const ColourRuns &runs)
{
    QString out;
    for (int i = 0; i < runs.length(); ++i) {
        // A character with no colour gives an invalid QColor, which prints as '.' like the text
        // colour, so letters() alone cannot show a gap in the runs.
        const QColor colour = runs.colourAt(i).value_or(QColor());
        out += colour == QColor(Qt::red) ? QLatin1Char('r')
            : colour == QColor(Qt::blue) ? QLatin1Char('b')
                                         : QLatin1Char('.');
    }
    return out;
}
} // namespace

class TestColourRuns : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void coloursEveryCharacter()
    {
        const ColourRuns runs = ColourRuns::of(sample(), kColours, kText);
        QCOMPARE(letters(runs), QStringLiteral("rr.bb..rr..."));
        QCOMPARE(runs.length(), sample().text.size());
        // One past the last character has no colour at all.
        QVERIFY(!runs.colourAt(runs.length()));
        // Runs of one colour are one run, the spaces between two tokens of a colour included.
        TaggedText two;
        two.text = QStringLiteral("ab cd.");
        two.rows = { { 0, 2, 0, 0 }, { 3, 2, 0, 0 } };
        const ColourRuns joined = ColourRuns::of(two, kColours, kText);
        QCOMPARE(letters(joined), QStringLiteral("rrrrr."));
        // Two runs: red over 0 to 5, the space included, then the text colour over the final '.'.
        QCOMPARE(joined.runs().size(), 2);
        // Only the first rows coloured: the rest in the text colour.
        QCOMPARE(letters(ColourRuns::of(sample(), kColours, kText, 2)), QStringLiteral("rr.bb......."));
        QVERIFY(ColourRuns::of(TaggedText(), kColours, kText).isEmpty());
    }

    void rangesOfABlock()
    {
        const ColourRuns runs = ColourRuns::of(sample(), kColours, kText);
        const QList<QTextCharFormat> formats { QTextCharFormat(), QTextCharFormat(), QTextCharFormat() };
        // The second line, from its start.
        const QList<QTextLayout::FormatRange> second = runs.ranges(10, 3, formats);
        QCOMPARE(second.size(), 1);
        QCOMPARE(second.first().start, 0);
        QCOMPARE(second.first().length, 2);
        // Characters 4 to 7 are 'd' (blue), two spaces and 'e' (red): three ranges, the blue one
        // at 0 and the red one at 3.
        const QList<QTextLayout::FormatRange> middle = runs.ranges(4, 4, formats);
        QCOMPARE(middle.size(), 3);
        QCOMPARE(middle.at(0).start, 0);
        QCOMPARE(middle.at(0).length, 1);
        QCOMPARE(middle.at(2).start, 3);
        QCOMPARE(middle.at(2).length, 1);
        QVERIFY(runs.ranges(40, 3, formats).isEmpty());
    }

    // Whether a stretch of "rr.bb..rr..." is all in one colour.
    void stretchesInOneColour()
    {
        const ColourRuns runs = ColourRuns::of(sample(), kColours, kText);
        // The end is exclusive: (0, 2) covers just "ab", while (0, 3) also takes the uncoloured
        // space.
        QVERIFY(runs.isAll(0, 2, QColor(Qt::red)));
        QVERIFY(!runs.isAll(0, 3, QColor(Qt::red)));
        QVERIFY(runs.isAll(4, 5, QColor(Qt::blue)));
        QVERIFY(!runs.isAll(3, 6, QColor(Qt::blue)));
        // Characters 9 to 11 are the newline and "gh"; level 2's black matches kText, so the check
        // compares colours rather than levels.
        QVERIFY(runs.isAll(9, 12, kText));
        // Characters beyond the runs have no colour.
        QVERIFY(!runs.isAll(9, 13, kText));
    }

    void followsEdits_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("added");
        QTest::addColumn<QString>("expected");
        // Before: rr.bb..rr...
        QTest::newRow("typed inside a word") << 4 << 0 << 2 << QStringLiteral("rr.bbbb..rr...");
        // Typed at the end of the red run, the character joins that run rather than the gap after
        // it.
        QTest::newRow("typed after a word") << 2 << 0 << 1 << QStringLiteral("rrr.bb..rr...");
        QTest::newRow("typed at the start") << 0 << 0 << 1 << QStringLiteral("rrr.bb..rr...");
        QTest::newRow("typed at the end") << 12 << 0 << 1 << QStringLiteral("rr.bb..rr....");
        QTest::newRow("word deleted") << 3 << 2 << 0 << QStringLiteral("rr...rr...");
        // Removing 1 to 6 leaves 'a' next to "ef", and the two red pieces join into one run.
        QTest::newRow("across runs") << 1 << 6 << 0 << QStringLiteral("rrr...");
        // A replacement of a different length gets the text colour, not the colour of the word it
        // replaces.
        QTest::newRow("longer replacement") << 3 << 2 << 3 << QStringLiteral("rr......rr...");
        QTest::newRow("shorter replacement") << 7 << 2 << 1 << QStringLiteral("rr.bb......");
        QTest::newRow("all removed") << 0 << 12 << 0 << QString();
        // A replacement of the same length keeps the colours it had.
        QTest::newRow("as many replaced") << 3 << 2 << 2 << QStringLiteral("rr.bb..rr...");
        // An insertion past the end is appended in the text colour: 12 + 4 = 16 characters.
        QTest::newRow("beyond the end") << 30 << 0 << 4 << QStringLiteral("rr.bb..rr.......");
    }

    void followsEdits()
    {
        QFETCH(int, position);
        QFETCH(int, removed);
        QFETCH(int, added);
        QFETCH(QString, expected);
        ColourRuns runs = ColourRuns::of(sample(), kColours, kText);
        runs.edit(position, removed, added);
        QCOMPARE(letters(runs), expected);
        // Runs stay in order, without gaps or empty runs.
        int at = 0;
        for (const ColourRuns::Run &run : runs.runs()) {
            QCOMPARE(run.start, at);
            QVERIFY(run.end > run.start);
            at = run.end;
        }
    }
};

QTEST_MAIN(TestColourRuns)
#include "test_colourruns.moc"
