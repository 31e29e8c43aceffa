#include "widgets/profiler/LevelColouring.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace tallymere;

namespace
{
constexpr int kLines = 5000;
const QColor kText(Qt::black);
// The two highlights: the words in the lists coloured, or those beyond them.
const TaggedTextDocument::LevelColours kInLists { { 0, QColor(Qt::darkGreen) }, { 1, QColor(Qt::darkYellow) },
    { 2, kText } };
const TaggedTextDocument::LevelColours kBeyond { { 0, kText }, { 1, kText }, { 2, QColor(Qt::red) } };

// kLines lines of "cat dog emu": cat at level 0, dog at 1, emu at 2.
TaggedText lines()
{
    TaggedText tagged;
    for (int line = 0; line < kLines; ++line) {
        const qsizetype start = tagged.text.size();
        tagged.text += QStringLiteral("cat dog emu\n");
        for (int word = 0; word < 3; ++word)
            tagged.rows.append({ start + 4 * word, 3, word, 0 });
    }
    return tagged;
}

// The colour shown at a position: the colour laid over the block first, else the document's own.
QColor shownAt(QTextDocument *document, int position)
{
    const QTextBlock block = document->findBlock(position);
    const int at = position - block.position();
    for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
        if (range.start <= at && at < range.start + range.length)
            return range.format.foreground().color();
    }
    QTextCursor cursor(document);
    cursor.setPosition(position + 1);
    return cursor.charFormat().foreground().color();
}

// Colours the document in steps and waits for the last of them.
void colourInSteps(LevelColouring &colouring, const TaggedTextDocument::LevelColours &colours)
{
    QSignalSpy coloured(&colouring, &LevelColouring::coloured);
    colouring.colourInSteps(lines(), colours, kText, 0);
    QVERIFY(colouring.isColouring());
    QTRY_COMPARE_WITH_TIMEOUT(coloured.count(), 1, 30000);
}

// Every word of the first, a middle and the last line in its colour.
void checkColours(QTextDocument *document, const TaggedTextDocument::LevelColours &colours)
{
    for (const int line : { 0, kLines / 2, kLines - 1 }) {
        for (int word = 0; word < 3; ++word) {
            const int position = line * 12 + word * 4;
            QCOMPARE(shownAt(document, position), colours.value(word));
            QCOMPARE(shownAt(document, position + 2), colours.value(word));
        }
    }
}
} // namespace

class TestLevelColouring : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // One highlight, the other and back, as the window's highlight buttons do:
    // each time every word ends in its colour. The blocks whose own formats
    // show their colours take none over them and still follow an edit, and a
    // colouring that changes no colour lays nothing out again.
    void highlightsThereAndBack()
    {
        QTextDocument document;
        TaggedTextDocument::build(&document, lines(), kInLists, QApplication::font(), kText);
        QAbstractTextDocumentLayout *layout = document.documentLayout();
        layout->documentSize();
        QSignalSpy laidOut(layout, &QAbstractTextDocumentLayout::update);
        LevelColouring colouring;
        colouring.setDocument(&document);

        colourInSteps(colouring, kBeyond);
        checkColours(&document, kBeyond);
        QVERIFY(!laidOut.isEmpty());

        colourInSteps(colouring, kInLists);
        checkColours(&document, kInLists);
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            QVERIFY(block.layout()->formats().isEmpty());
        // A letter typed into such a block takes the colour of its word, and goes again.
        QTextCursor cursor(&document);
        cursor.setPosition(12 * 10 + 7);
        cursor.insertText(QStringLiteral("s"));
        QCOMPARE(shownAt(&document, 12 * 10 + 7), kInLists.value(1));
        QCOMPARE(shownAt(&document, 12 * 10 + 9), kInLists.value(2));
        cursor.deletePreviousChar();

        colourInSteps(colouring, kBeyond);
        checkColours(&document, kBeyond);
        laidOut.clear();
        colourInSteps(colouring, kBeyond);
        checkColours(&document, kBeyond);
        QCOMPARE(laidOut.count(), 0);
    }
};

QTEST_MAIN(TestLevelColouring)
#include "test_levelcolouring.moc"
