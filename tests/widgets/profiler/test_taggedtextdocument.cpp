#include "profiling/CreateProfileTable.h"
#include "widgets/profiler/TaggedTextDocument.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "WidgetFixture.h"

using namespace tallymere;

Q_DECLARE_METATYPE(CreateProfileTable::Route)

namespace
{
// The colour, family and size of every character of a document, as they show:
// a space or a tab shows no colour.
QStringList formats(QTextDocument &document)
{
    QStringList out;
    QTextCursor cursor(&document);
    while (!cursor.atEnd()) {
        const QChar c = document.characterAt(cursor.position());
        cursor.movePosition(QTextCursor::NextCharacter);
        const QTextCharFormat format = cursor.charFormat();
        const bool blank = c == QLatin1Char(' ') || c == QLatin1Char('\t');
        out << QStringLiteral("%1 %2 %3")
                   .arg(blank ? QStringLiteral("blank") : format.foreground().color().name(),
                       format.fontFamilies().toStringList().value(0))
                   .arg(format.font().pointSize());
    }
    return out;
}

// List 1 in a hue, list 2 in the text colour, ignored green, the rest orange.
const LevelColorPairs testColours { { 0, QStringLiteral("#ff6666") }, { 1, QStringLiteral("#101010") },
    { 2, QStringLiteral("green") }, { 3, QStringLiteral("orange") } };

// The tagged text of a text profiled on the route into a store of its own,
// with the test's colours.
Result<TaggedText> profiled(const QString &text, CreateProfileTable::Route route)
{
    QTemporaryDir dir;
    WidgetFixture::configure(dir);
    auto con = WidgetFixture::openStore();
    WidgetFixture::buildTables(*con, testColours);
    CreateProfileTable table(*con);
    table.setRoute(route);
    return table.add_file_and_get_tagged_text(7, text, QStringLiteral("[\\p{L}]+"));
}

// The number of pieces of one format in a document.
int fragmentCount(QTextDocument &document)
{
    int count = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it)
            ++count;
    }
    return count;
}
} // namespace

// The editor's document is built from the rows' levels and pieces of text; it
// must read as the markup of the same rows does.
class TestTaggedTextDocument : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameDocumentAsTheMarkup_data()
    {
        QTest::addColumn<CreateProfileTable::Route>("route");
        QTest::addColumn<QString>("text");
        const QString text = QStringLiteral("  \"<The cat & <b>\n\nmat&x\tdog sat <i>Zorp</i>\n");
        QTest::newRow("in memory") << CreateProfileTable::Route::InMemory << text;
        QTest::newRow("set-wise") << CreateProfileTable::Route::SetWise << text;
        QTest::newRow("no token") << CreateProfileTable::Route::InMemory << QStringLiteral(" 1 & 2 <");
        QTest::newRow("empty text") << CreateProfileTable::Route::InMemory << QString();
        QTest::newRow("spaces between colours")
            << CreateProfileTable::Route::InMemory << QStringLiteral("cat  cat\tThe cat , cat cat\n cat");
    }

    void sameDocumentAsTheMarkup()
    {
        QFETCH(CreateProfileTable::Route, route);
        QFETCH(QString, text);
        const Result<TaggedText> rows = profiled(text, route);
        QVERIFY2(rows.ok(), qPrintable(rows.error()));

        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSize(13);
        const QColor textColour(QStringLiteral("#101010"));
        QTextDocument expected;
        expected.setHtml(TaggedTextDocument::markup(*rows, font, textColour));
        QTextDocument built;
        built.setPlainText(QStringLiteral("old content"));
        TaggedTextDocument::build(&built, *rows, TaggedTextDocument::levelColours(testColours), font, textColour);

        QCOMPARE(built.toPlainText(), text);
        QCOMPARE(built.toPlainText(), expected.toPlainText());
        QCOMPARE(built.blockCount(), expected.blockCount());
        QCOMPARE(formats(built), formats(expected));
        QVERIFY(!built.isUndoAvailable());
        if (text.contains(QLatin1String("Zorp"))) {
            QCOMPARE(WidgetFixture::colourOf(&built, QStringLiteral("cat")), QColor(QStringLiteral("#ff6666")));
            QCOMPARE(WidgetFixture::colourOf(&built, QStringLiteral("The")), QColor(QStringLiteral("green")));
            QCOMPARE(WidgetFixture::colourOf(&built, QStringLiteral("Zorp")), QColor(QStringLiteral("orange")));
            QCOMPARE(WidgetFixture::colourOf(&built, QStringLiteral("dog")), textColour);
        }
    }

    // Spaces and tabs between two tokens of one colour join their run; other
    // gaps keep the text's own format.
    void blankGapsJoinTheRun()
    {
        const Result<TaggedText> rows
            = profiled(QStringLiteral("cat cat\t cat, cat cat"), CreateProfileTable::Route::InMemory);
        QVERIFY2(rows.ok(), qPrintable(rows.error()));
        QTextDocument built;
        TaggedTextDocument::build(
            &built, *rows, TaggedTextDocument::levelColours(testColours), QFont(), QColor("#101010"));
        // "cat cat\t cat" | ", " | "cat cat"
        QCOMPARE(fragmentCount(built), 3);
    }
};

QTEST_MAIN(TestTaggedTextDocument)
#include "test_taggedtextdocument.moc"
