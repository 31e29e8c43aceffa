#include "config/Settings.h"
#include "profiler/TextEditor.h"

#include "WidgetFixture.h"
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>

using namespace tallymere;

using WidgetFixture::child;

namespace
{
// Tagged text of words separated by single spaces or line breaks, one level per word.
TaggedText tagged(const QString &text, const QList<int> &levels)
{
    TaggedText result;
    result.text = text;
    qsizetype begin = 0;
    for (const int level : levels) {
        qsizetype end = begin;
        while (end < text.size() && text.at(end).isLetter())
            ++end;
        result.rows.append({ begin, qint32(end - begin), level, 0 });
        begin = end + 1;
    }
    return result;
}

// A long text: "cat" at level 1 and "dog" at level 0, taking turns, with "emu"
// (level 1) as the last word.
TaggedText longText(qsizetype words)
{
    QStringList list;
    QList<int> levels;
    for (qsizetype i = 0; i + 1 < words; ++i) {
        list << (i % 2 == 0 ? QStringLiteral("cat") : QStringLiteral("dog"));
        levels << (i % 2 == 0 ? 1 : 0);
    }
    list << QStringLiteral("emu");
    levels << 1;
    return tagged(list.join(QLatin1Char(' ')), levels);
}

// The colour of the last word of a document.
QColor lastWordColour(QTextDocument *document)
{
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::PreviousCharacter);
    cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    return cursor.charFormat().foreground().color();
}
} // namespace

// Showing a profile again replaces the editor's text, colours and document.
class TestTextEditorShow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Settings::reset_to_defaults(); }

    void showingAgainReplacesTextAndKeepsEditorState()
    {
        TextEditor editor;
        editor.set_text_edit_font_size(14);
        auto *edit = child<QTextEdit>(&editor, QStringLiteral("textEdit"));
        const TaggedTextDocument::LevelColours colours { { 0, QColor(QStringLiteral("green")) },
            { 1, QColor(QStringLiteral("orange")) } };

        editor.show_tagged_text(tagged(QStringLiteral("cat sat\nmat"), { 0, 1, 0 }), colours);
        QCOMPARE(edit->toPlainText(), QStringLiteral("cat sat\nmat"));
        QCOMPARE(WidgetFixture::colourOf(edit->document(), QStringLiteral("sat")), QColor(QStringLiteral("orange")));
        QPointer<QTextDocument> first = edit->document();
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(5);
        edit->setTextCursor(cursor);

        editor.show_tagged_text(tagged(QStringLiteral("dog ran far away"), { 1, 0, 1, 0 }), colours);
        QCOMPARE(edit->toPlainText(), QStringLiteral("dog ran far away"));
        QCOMPARE(WidgetFixture::colourOf(edit->document(), QStringLiteral("dog")), QColor(QStringLiteral("orange")));
        QCOMPARE(WidgetFixture::colourOf(edit->document(), QStringLiteral("ran")), QColor(QStringLiteral("green")));
        QCOMPARE(WidgetFixture::colourOf(edit->document(), QStringLiteral("away")), QColor(QStringLiteral("green")));
        // The earlier text is gone, not kept behind the editor or in its undo history.
        QVERIFY(first.isNull());
        QVERIFY(!edit->document()->isUndoAvailable());
        QCOMPARE(edit->textCursor().position(), 5);
        QCOMPARE(edit->document()->defaultFont().pointSize(), 14);
        QCOMPARE(edit->currentFont().pointSize(), 14);

        // A shorter text puts the cursor at its end.
        editor.show_tagged_text(tagged(QStringLiteral("ox"), { 0 }), colours);
        QCOMPARE(edit->textCursor().position(), 2);
        QCOMPARE(WidgetFixture::colourOf(edit->document(), QStringLiteral("ox")), QColor(QStringLiteral("green")));
    }

    // A long text shows at once whole, read-only, with its first rows coloured;
    // the whole coloured text, built on a thread of its own, then replaces it
    // and the editor is writable again.
    void longTextShowsWholeThenColouredWhole()
    {
        TextEditor editor;
        auto *edit = child<QTextEdit>(&editor, QStringLiteral("textEdit"));
        const TaggedTextDocument::LevelColours colours { { 0, QColor(QStringLiteral("green")) },
            { 1, QColor(QStringLiteral("orange")) } };
        const TaggedText text = longText(30000);
        QSignalSpy shown(&editor, &TextEditor::signalTaggedTextShown);

        editor.show_tagged_text_later(text, colours);
        QCOMPARE(edit->toPlainText(), text.text);
        QVERIFY(edit->isReadOnly());
        // The keyboard still moves through the text while it is read-only.
        QVERIFY(edit->textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard));
        QVERIFY(editor.isBuildingText());
        QCOMPARE(WidgetFixture::colourOf(edit->document(), QStringLiteral("cat")), QColor(QStringLiteral("orange")));
        QCOMPARE(lastWordColour(edit->document()), edit->palette().color(QPalette::Text));
        QCOMPARE(shown.count(), 0);

        QVERIFY(shown.wait(30000));
        QCOMPARE(shown.count(), 1);
        QVERIFY(!editor.isBuildingText());
        QVERIFY(!edit->isReadOnly());
        QCOMPARE(edit->textInteractionFlags(), Qt::TextInteractionFlags(Qt::TextEditorInteraction));
        QCOMPARE(edit->toPlainText(), text.text);
        QCOMPARE(lastWordColour(edit->document()), QColor(QStringLiteral("orange")));
        QCOMPARE(WidgetFixture::colourOf(edit->document(), QStringLiteral("dog")), QColor(QStringLiteral("green")));
        QVERIFY(!edit->document()->isUndoAvailable());

        // A short text is shown at once, coloured.
        editor.show_tagged_text_later(tagged(QStringLiteral("ox"), { 1 }), colours);
        QCOMPARE(shown.count(), 2);
        QCOMPARE(WidgetFixture::colourOf(edit->document(), QStringLiteral("ox")), QColor(QStringLiteral("orange")));
    }

    // Only the latest text is shown: a build overtaken by another text, or by
    // clearing, never replaces what came after it.
    void laterTextsAndClearingDropEarlierBuilds()
    {
        TextEditor editor;
        auto *edit = child<QTextEdit>(&editor, QStringLiteral("textEdit"));
        edit->setReadOnly(false);
        const TaggedTextDocument::LevelColours colours { { 1, QColor(QStringLiteral("orange")) } };
        QSignalSpy shown(&editor, &TextEditor::signalTaggedTextShown);

        editor.show_tagged_text_later(longText(30000), colours);
        const TaggedText second = longText(25001);
        editor.show_tagged_text_later(second, colours);
        QVERIFY(shown.wait(30000));
        QTest::qWait(200);
        QCOMPARE(shown.count(), 1);
        QCOMPARE(edit->toPlainText(), second.text);
        QCOMPARE(lastWordColour(edit->document()), QColor(QStringLiteral("orange")));

        editor.show_tagged_text_later(longText(30000), colours);
        editor.clear_all();
        QVERIFY(!editor.isBuildingText());
        QVERIFY(!edit->isReadOnly());
        QTest::qWait(1500);
        QCOMPARE(shown.count(), 1);
        QVERIFY(edit->toPlainText().isEmpty());
    }
};

QTEST_MAIN(TestTextEditorShow)
#include "test_texteditorshow.moc"
