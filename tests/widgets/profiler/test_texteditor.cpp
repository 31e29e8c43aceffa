/*
 * Tests the profiler's TextEditor widget and the copy-all list through their child widgets, which
 * are looked up by object name with WidgetFixture::child, so renaming a widget in the form breaks
 * these tests. The tests cover toolbar order and icons, undo and redo by edit block, font size
 * truncation and its lower bound while a selection is kept, searching by word or by a search term,
 * the editor's signals, and the list's clipboard copy and paste. Each test builds its own editor;
 * settings are reset once before any of them runs.
 */
#include "config/Settings.h"
#include "widgets/profiler/TextEditor.h"
#include "widgets/profiler/Toolbar.h"
#include "widgets/profiler/WidgetListWidgetCopyAll.h"

#include "WidgetFixture.h"
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

using namespace tallymere;

using WidgetFixture::child;

namespace
{
// Appends the text at the end inside one edit block, so each call is exactly one undo step;
// undoAndRedoOneStep relies on this when it expects one undo to take back only the last call.
void typeStep(QTextEdit *edit, const QString &text)
{
    QTextCursor cursor = edit->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    cursor.insertText(text);
    cursor.endEditBlock();
    edit->setTextCursor(cursor);
}

// setPosition without KeepAnchor moves the anchor too, so this leaves no selection, only a known
// starting point for the search tests.
void placeCursor(QTextEdit *edit, int position)
{
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(position);
    edit->setTextCursor(cursor);
}
} // namespace

class TestTextEditor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Resets settings so that any settings-dependent behaviour of every TextEditor starts from the
    // defaults, whatever earlier code set.
    void initTestCase() { Settings::reset_to_defaults(); }

    void toolbarOrderAndIcons()
    {
        TextEditor editor;
        auto *layout = child<Toolbar>(&editor, QStringLiteral("toolbar"))->layout();
        // Thirteen items: ten tool buttons before the search field, the line edit, then the up and
        // down find buttons; this matches the names list, so the loop below checks every item in
        // order.
        QCOMPARE(layout->count(), 13);
        QCOMPARE(layout->spacing(), 0);
        const QStringList names { QStringLiteral("toolButtonLoad"), QStringLiteral("toolButtonSave"),
            QStringLiteral("toolButtonCut"), QStringLiteral("toolButtonCopy"), QStringLiteral("toolButtonPaste"),
            QStringLiteral("toolButtonUndo"), QStringLiteral("toolButtonRedo"), QStringLiteral("toolButtonFontDec"),
            QStringLiteral("toolButtonFontInc"), QStringLiteral("toolButtonFind"), QStringLiteral("lineEditSearch"),
            QStringLiteral("toolButtonFindUp"), QStringLiteral("toolButtonFindDown") };
        for (int i = 0; i < names.size(); ++i) {
            QWidget *widget = layout->itemAt(i)->widget();
            QCOMPARE(widget->objectName(), names.at(i));
            // qobject_cast yields null for the line edit, so only tool buttons are checked for an
            // icon and for having no text or tooltip.
            if (auto *button = qobject_cast<QToolButton *>(widget)) {
                // Every icon file is found through the "icons" prefix.
                QVERIFY2(!button->icon().pixmap(16, 16).isNull(), qPrintable(names.at(i)));
                QVERIFY(button->text().isEmpty());
                QVERIFY(button->toolTip().isEmpty());
            }
        }
        QVERIFY(child<QLineEdit>(&editor, QStringLiteral("lineEditSearch"))->minimumWidth() >= 200);
        // Plain-text format means the label shows a file name literally, without interpreting any
        // markup characters in it.
        QCOMPARE(child<QLabel>(&editor, QStringLiteral("labelTargetFile"))->textFormat(), Qt::PlainText);
    }

    void undoAndRedoOneStep()
    {
        TextEditor editor;
        typeStep(child<QTextEdit>(&editor, QStringLiteral("textEdit")), QStringLiteral("one"));
        typeStep(child<QTextEdit>(&editor, QStringLiteral("textEdit")), QStringLiteral(" two"));
        typeStep(child<QTextEdit>(&editor, QStringLiteral("textEdit")), QStringLiteral(" three"));
        // The three typeStep calls made three undo steps: one undo removes " three", the next
        // removes " two", and redo restores " two".
        child<QToolButton>(&editor, QStringLiteral("toolButtonUndo"))->click();
        QCOMPARE(child<QTextEdit>(&editor, QStringLiteral("textEdit"))->toPlainText(), QStringLiteral("one two"));
        child<QToolButton>(&editor, QStringLiteral("toolButtonUndo"))->click();
        QCOMPARE(child<QTextEdit>(&editor, QStringLiteral("textEdit"))->toPlainText(), QStringLiteral("one"));
        child<QToolButton>(&editor, QStringLiteral("toolButtonRedo"))->click();
        QCOMPARE(child<QTextEdit>(&editor, QStringLiteral("textEdit"))->toPlainText(), QStringLiteral("one two"));
    }

    void fontSizeKeepsSelectionAndStaysPositive()
    {
        TextEditor editor;
        child<QTextEdit>(&editor, QStringLiteral("textEdit"))->setPlainText(QStringLiteral("alpha beta gamma"));
        QTextCursor cursor = child<QTextEdit>(&editor, QStringLiteral("textEdit"))->textCursor();
        // In "alpha beta gamma" the anchor at 10 and the position at 6 select "beta", characters 6
        // to 9.
        cursor.setPosition(10);
        cursor.setPosition(6, QTextCursor::KeepAnchor); // selected right to left
        child<QTextEdit>(&editor, QStringLiteral("textEdit"))->setTextCursor(cursor);
        // 14.7 is truncated to 14, not rounded to 15, and the size goes to both the widget font
        // and the document's default font, while the backwards selection keeps its anchor and
        // position.
        editor.set_text_edit_font_size(14.7);
        QCOMPARE(editor.pointSize(), 14);
        QCOMPARE(child<QTextEdit>(&editor, QStringLiteral("textEdit"))->font().pointSize(), 14);
        QCOMPARE(child<QTextEdit>(&editor, QStringLiteral("textEdit"))->document()->defaultFont().pointSize(), 14);
        QCOMPARE(child<QTextEdit>(&editor, QStringLiteral("textEdit"))->textCursor().anchor(), 10);
        QCOMPARE(child<QTextEdit>(&editor, QStringLiteral("textEdit"))->textCursor().position(), 6);
        // The increase button adds one point, from 14 to 15.
        child<QToolButton>(&editor, QStringLiteral("toolButtonFontInc"))->click();
        QCOMPARE(editor.pointSize(), 15);

        // The size never goes below 1: decreasing at 1 stays at 1 and a negative size is clamped
        // to 1, and after all this the selection still reads "beta".
        editor.set_text_edit_font_size(1);
        child<QToolButton>(&editor, QStringLiteral("toolButtonFontDec"))->click();
        QCOMPARE(editor.pointSize(), 1);
        editor.set_text_edit_font_size(-5);
        QCOMPARE(editor.pointSize(), 1);
        QCOMPARE(
            child<QTextEdit>(&editor, QStringLiteral("textEdit"))->textCursor().selectedText(), QStringLiteral("beta"));
    }

    void searchWithEmptyFieldMovesByWord()
    {
        TextEditor editor;
        // Shown and exposed so the key clicks below go to a visible window.
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        // Positions: "one" 0 to 2, ", " 3 to 4, "two" 5 to 7, "; " 8 to 9, "three" 10 to 14.
        child<QTextEdit>(&editor, QStringLiteral("textEdit"))->setPlainText(QStringLiteral("one, two; three"));
        placeCursor(child<QTextEdit>(&editor, QStringLiteral("textEdit")), 5); // after "one, "
        // With the search field empty, Ctrl+F selects the next whole word after the cursor, here
        // "two" from 5 and then "three"; Ctrl+Shift+F steps back to "two".
        QTest::keyClick(child<QTextEdit>(&editor, QStringLiteral("textEdit")), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(
            child<QTextEdit>(&editor, QStringLiteral("textEdit"))->textCursor().selectedText(), QStringLiteral("two"));
        QTest::keyClick(child<QTextEdit>(&editor, QStringLiteral("textEdit")), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(child<QTextEdit>(&editor, QStringLiteral("textEdit"))->textCursor().selectedText(),
            QStringLiteral("three"));
        QTest::keyClick(
            child<QTextEdit>(&editor, QStringLiteral("textEdit")), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(
            child<QTextEdit>(&editor, QStringLiteral("textEdit"))->textCursor().selectedText(), QStringLiteral("two"));
        // Halfway through a word, the next whole word is found.
        placeCursor(child<QTextEdit>(&editor, QStringLiteral("textEdit")), 1);
        QTest::keyClick(child<QTextEdit>(&editor, QStringLiteral("textEdit")), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(
            child<QTextEdit>(&editor, QStringLiteral("textEdit"))->textCursor().selectedText(), QStringLiteral("two"));
    }

    void searchTextWholeWordsNoWrap()
    {
        TextEditor editor;
        // Positions: "Cat" 0, "catalogue" 4 to 12, "cat" 14, "dog" 18.
        child<QTextEdit>(&editor, QStringLiteral("textEdit"))->setPlainText(QStringLiteral("Cat catalogue cat dog"));
        child<QLineEdit>(&editor, QStringLiteral("lineEditSearch"))->setText(QStringLiteral("cat"));
        placeCursor(child<QTextEdit>(&editor, QStringLiteral("textEdit")), 0);
        // The search ignores case, so "Cat" at 0 matches; Return in the field then searches on
        // from that match and skips "catalogue" to reach 14; a further search down finds nothing
        // and leaves the selection, and searching up returns to 0.
        child<QToolButton>(&editor, QStringLiteral("toolButtonFind"))->click();
        QCOMPARE(
            child<QTextEdit>(&editor, QStringLiteral("textEdit"))->textCursor().selectionStart(), 0); // case ignored
        QTest::keyClick(child<QLineEdit>(&editor, QStringLiteral("lineEditSearch")), Qt::Key_Return);
        QCOMPARE(child<QTextEdit>(&editor, QStringLiteral("textEdit"))->textCursor().selectionStart(),
            14); // not inside "catalogue"
        child<QToolButton>(&editor, QStringLiteral("toolButtonFindDown"))->click();
        QCOMPARE(child<QTextEdit>(&editor, QStringLiteral("textEdit"))->textCursor().selectionStart(),
            14); // no wrap: unchanged
        QCOMPARE(
            child<QTextEdit>(&editor, QStringLiteral("textEdit"))->textCursor().selectedText(), QStringLiteral("cat"));
        child<QToolButton>(&editor, QStringLiteral("toolButtonFindUp"))->click();
        QCOMPARE(child<QTextEdit>(&editor, QStringLiteral("textEdit"))->textCursor().selectionStart(), 0);
    }

    void signals()
    {
        TextEditor editor;
        QSignalSpy open(&editor, &TextEditor::signalOpenFile);
        QSignalSpy save(&editor, &TextEditor::signalSaveFile);
        QSignalSpy stats(&editor, &TextEditor::signalUpdateFileStats);
        QSignalSpy menu(&editor, &TextEditor::signalCreateContextMenu);
        // The load and save buttons are expected to emit their signals exactly once each; setting
        // the text emits the stats signal at least once.
        child<QToolButton>(&editor, QStringLiteral("toolButtonLoad"))->click();
        child<QToolButton>(&editor, QStringLiteral("toolButtonSave"))->click();
        child<QTextEdit>(&editor, QStringLiteral("textEdit"))->setPlainText(QStringLiteral("word"));
        child<QTextEdit>(&editor, QStringLiteral("textEdit"))->selectAll();
        // Emitting the signal directly avoids a real right click; the editor must forward it as
        // signalCreateContextMenu once, and it can only come from Qt when the policy is
        // CustomContextMenu.
        Q_EMIT child<QTextEdit>(&editor, QStringLiteral("textEdit"))->customContextMenuRequested(QPoint(3, 4));
        QCOMPARE(open.size(), 1);
        QCOMPARE(save.size(), 1);
        QVERIFY(stats.size() >= 1);
        QCOMPARE(menu.size(), 1);
        QCOMPARE(child<QTextEdit>(&editor, QStringLiteral("textEdit"))->contextMenuPolicy(), Qt::CustomContextMenu);
    }

    void copyAllListCopiesAndReportsPaste()
    {
        WidgetListWidgetCopyAll list;
        list.addItems(
            { QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma"), QStringLiteral("delta") });
        // Rows are selected in the order 3, 0, 1, yet the copy lists them in row order, alpha,
        // beta, delta, joined by newlines with no trailing one.
        list.item(3)->setSelected(true);
        list.item(0)->setSelected(true);
        list.item(1)->setSelected(true);
        QTest::keyClick(&list, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("alpha\nbeta\ndelta"));

        QSignalSpy pasted(&list, &WidgetListWidgetCopyAll::signalPasted);
        // With an empty clipboard, Ctrl+V still emits signalPasted once, carrying an empty string,
        // and adds no item to the list.
        QApplication::clipboard()->clear();
        QTest::keyClick(&list, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(pasted.size(), 1);
        QCOMPARE(pasted.first().first().toString(), QString());
        QCOMPARE(list.count(), 4);
    }
};

// QTEST_MAIN builds a main that creates a QApplication, which the widgets and the clipboard need.
QTEST_MAIN(TestTextEditor)
#include "test_texteditor.moc"
