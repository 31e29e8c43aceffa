#include "config/Settings.h"
#include "documents/DocxWriter.h"
#include "widgets/profiler/TextEditor.h"

#include "WidgetFixture.h"
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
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

    void colouringAnewKeepsTheDocument_data()
    {
        QTest::addColumn<int>("words");
        QTest::newRow("short, at once") << 7;
        QTest::newRow("long, in steps") << 30001;
    }

    // The same text coloured anew takes its colours in place: the document,
    // its undo history and the selection stay, the colours laid over the
    // text follow an edit, and the export shows them.
    void colouringAnewKeepsTheDocument()
    {
        QFETCH(int, words);
        TextEditor editor;
        auto *edit = child<QTextEdit>(&editor, QStringLiteral("textEdit"));
        const TaggedTextDocument::LevelColours colours { { 0, QColor(QStringLiteral("green")) },
            { 1, QColor(QStringLiteral("orange")) } };
        QSignalSpy shown(&editor, &TextEditor::signalTaggedTextShown);
        const TaggedText first = longText(words);
        editor.show_tagged_text_later(first, colours);
        QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 1, 30000);
        const QPointer<QTextDocument> document = edit->document();

        // An edit: "dog" becomes "doge", one undo step.
        QTextCursor cursor = edit->document()->find(QStringLiteral("dog"));
        cursor.clearSelection();
        edit->setTextCursor(cursor);
        QTest::keyClick(edit, Qt::Key_E);
        QCOMPARE(edit->document()->availableUndoSteps(), 1);
        const QString edited = edit->toPlainText();
        cursor.setPosition(0);
        cursor.setPosition(3, QTextCursor::KeepAnchor);
        edit->setTextCursor(cursor);

        // The edited text, its levels turned round: cat 0, doge 1, the last word 0.
        TaggedText anew = longText(words);
        anew.text = edited;
        for (qsizetype i = 0; i < anew.rows.size(); ++i) {
            anew.rows[i].level = anew.rows.at(i).level == 0 ? 1 : 0;
            if (i == 1)
                anew.rows[i].token_length = 4;
            else if (i > 1)
                anew.rows[i].begin += 1;
        }
        editor.show_tagged_text_later(anew, colours, true);
        if (words > 20000) {
            QVERIFY(editor.isBuildingText());
            QVERIFY(edit->isReadOnly());
            // No edit until the colours are all on.
            editor.undo();
            QCOMPARE(edit->toPlainText(), edited);
        }
        QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 2, 30000);
        QVERIFY(!editor.isBuildingText());
        QVERIFY(!edit->isReadOnly());
        QCOMPARE(edit->document(), document.data());
        QCOMPARE(edit->textCursor().selectedText(), QStringLiteral("cat"));
        QCOMPARE(edit->document()->availableUndoSteps(), 1);
        QCOMPARE(WidgetFixture::colourOf(edit->document(), QStringLiteral("cat")), QColor(QStringLiteral("green")));
        QCOMPARE(WidgetFixture::colourOf(edit->document(), QStringLiteral("doge")), QColor(QStringLiteral("orange")));
        const int last = int(edited.size()) - 1;
        QCOMPARE(editor.shownColourAt(last), QColor(QStringLiteral("green")));
        const DocxDocument docx = editor.docx_content();
        QCOMPARE(docx.paragraphs.first().runs.first().text, QStringLiteral("cat"));
        QCOMPARE(docx.paragraphs.first().runs.first().color, QStringLiteral("008000"));
        QCOMPARE(docx.paragraphs.last().runs.last().color, QStringLiteral("008000"));
        // A copy carries the text alone: rich text would carry the colours of
        // the first colouring, which the text no longer shows.
        edit->copy();
        const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
        QVERIFY(copied);
        QCOMPARE(copied->formats(), QStringList { QStringLiteral("text/plain") });
        QCOMPARE(copied->text(), QStringLiteral("cat"));

        // Typed letters take the colour of the word they join; undo and redo keep the colours.
        cursor.setPosition(3);
        edit->setTextCursor(cursor);
        QTest::keyClick(edit, Qt::Key_S);
        QCOMPARE(WidgetFixture::colourOf(edit->document(), QStringLiteral("cats")), QColor(QStringLiteral("green")));
        QCOMPARE(WidgetFixture::colourOf(edit->document(), QStringLiteral("doge")), QColor(QStringLiteral("orange")));
        editor.undo();
        editor.undo();
        QCOMPARE(edit->toPlainText(), first.text);
        QCOMPARE(WidgetFixture::colourOf(edit->document(), QStringLiteral("dog")), QColor(QStringLiteral("orange")));
        editor.redo();
        QCOMPARE(edit->toPlainText(), edited);
        QCOMPARE(WidgetFixture::colourOf(edit->document(), QStringLiteral("cat")), QColor(QStringLiteral("green")));

        // Clear Format drops the colours laid over the text.
        editor.clear_format();
        QCOMPARE(
            WidgetFixture::colourOf(edit->document(), QStringLiteral("cat")), edit->palette().color(QPalette::Text));
        QCOMPARE(editor.shownColourAt(0), edit->palette().color(QPalette::Text));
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
