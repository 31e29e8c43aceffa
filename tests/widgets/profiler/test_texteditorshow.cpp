#include "config/Settings.h"
#include "profiler/TextEditor.h"

#include "WidgetFixture.h"
#include <QPointer>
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
};

QTEST_MAIN(TestTextEditorShow)
#include "test_texteditorshow.moc"
