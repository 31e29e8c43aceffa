#include "config/Settings.h"
#include "profiler/TextEditor.h"
#include "profiler/Toolbar.h"
#include "profiler/WidgetListWidgetCopyAll.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

namespace
{
void typeStep(QTextEdit *edit, const QString &text)
{
    QTextCursor cursor = edit->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    cursor.insertText(text);
    cursor.endEditBlock();
    edit->setTextCursor(cursor);
}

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
    void initTestCase() { Settings::reset_to_defaults(); }

    void toolbarOrderAndIcons()
    {
        TextEditor editor;
        auto *layout = editor.toolbar->layout();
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
            if (auto *button = qobject_cast<QToolButton *>(widget)) {
                // Every icon file is found through the "icons" prefix.
                QVERIFY2(!button->icon().pixmap(16, 16).isNull(), qPrintable(names.at(i)));
                QVERIFY(button->text().isEmpty());
                QVERIFY(button->toolTip().isEmpty());
            }
        }
        QVERIFY(editor.toolbar->lineEditSearch->minimumWidth() >= 200);
        QCOMPARE(editor.labelTargetFile->textFormat(), Qt::PlainText);
    }

    void undoAndRedoOneStep()
    {
        TextEditor editor;
        typeStep(editor.textEdit, QStringLiteral("one"));
        typeStep(editor.textEdit, QStringLiteral(" two"));
        typeStep(editor.textEdit, QStringLiteral(" three"));
        editor.toolbar->toolButtonUndo->click();
        QCOMPARE(editor.textEdit->toPlainText(), QStringLiteral("one two"));
        editor.toolbar->toolButtonUndo->click();
        QCOMPARE(editor.textEdit->toPlainText(), QStringLiteral("one"));
        editor.toolbar->toolButtonRedo->click();
        QCOMPARE(editor.textEdit->toPlainText(), QStringLiteral("one two"));
    }

    void fontSizeKeepsSelectionAndStaysPositive()
    {
        TextEditor editor;
        editor.textEdit->setPlainText(QStringLiteral("alpha beta gamma"));
        QTextCursor cursor = editor.textEdit->textCursor();
        cursor.setPosition(10);
        cursor.setPosition(6, QTextCursor::KeepAnchor); // selected right to left
        editor.textEdit->setTextCursor(cursor);
        editor.set_text_edit_font_size(14.7);
        QCOMPARE(editor.point_size, 14);
        QCOMPARE(editor.textEdit->font().pointSize(), 14);
        QCOMPARE(editor.textEdit->document()->defaultFont().pointSize(), 14);
        QCOMPARE(editor.textEdit->textCursor().anchor(), 10);
        QCOMPARE(editor.textEdit->textCursor().position(), 6);
        editor.toolbar->toolButtonFontInc->click();
        QCOMPARE(editor.point_size, 15);

        editor.set_text_edit_font_size(1);
        editor.toolbar->toolButtonFontDec->click();
        QCOMPARE(editor.point_size, 1);
        editor.set_text_edit_font_size(-5);
        QCOMPARE(editor.point_size, 1);
        QCOMPARE(editor.textEdit->textCursor().selectedText(), QStringLiteral("beta"));
    }

    void searchWithEmptyFieldMovesByWord()
    {
        TextEditor editor;
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.textEdit->setPlainText(QStringLiteral("one, two; three"));
        placeCursor(editor.textEdit, 5); // after "one, "
        QTest::keyClick(editor.textEdit, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(editor.textEdit->textCursor().selectedText(), QStringLiteral("two"));
        QTest::keyClick(editor.textEdit, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(editor.textEdit->textCursor().selectedText(), QStringLiteral("three"));
        QTest::keyClick(editor.textEdit, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(editor.textEdit->textCursor().selectedText(), QStringLiteral("two"));
        // Halfway through a word, the next whole word is found.
        placeCursor(editor.textEdit, 1);
        QTest::keyClick(editor.textEdit, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(editor.textEdit->textCursor().selectedText(), QStringLiteral("two"));
    }

    void searchTextWholeWordsNoWrap()
    {
        TextEditor editor;
        editor.textEdit->setPlainText(QStringLiteral("Cat catalogue cat dog"));
        editor.toolbar->lineEditSearch->setText(QStringLiteral("cat"));
        placeCursor(editor.textEdit, 0);
        editor.toolbar->toolButtonFind->click();
        QCOMPARE(editor.textEdit->textCursor().selectionStart(), 0); // case ignored
        QTest::keyClick(editor.toolbar->lineEditSearch, Qt::Key_Return);
        QCOMPARE(editor.textEdit->textCursor().selectionStart(), 14); // not inside "catalogue"
        editor.toolbar->toolButtonFindDown->click();
        QCOMPARE(editor.textEdit->textCursor().selectionStart(), 14); // no wrap: unchanged
        QCOMPARE(editor.textEdit->textCursor().selectedText(), QStringLiteral("cat"));
        editor.toolbar->toolButtonFindUp->click();
        QCOMPARE(editor.textEdit->textCursor().selectionStart(), 0);
    }

    void signals()
    {
        TextEditor editor;
        QSignalSpy open(&editor, &TextEditor::signalOpenFile);
        QSignalSpy save(&editor, &TextEditor::signalSaveFile);
        QSignalSpy stats(&editor, &TextEditor::signalUpdateFileStats);
        QSignalSpy menu(&editor, &TextEditor::signalCreateContextMenu);
        editor.toolbar->toolButtonLoad->click();
        editor.toolbar->toolButtonSave->click();
        editor.textEdit->setPlainText(QStringLiteral("word"));
        editor.textEdit->selectAll();
        Q_EMIT editor.textEdit->customContextMenuRequested(QPoint(3, 4));
        QCOMPARE(open.size(), 1);
        QCOMPARE(save.size(), 1);
        QVERIFY(stats.size() >= 1);
        QCOMPARE(menu.size(), 1);
        QCOMPARE(editor.textEdit->contextMenuPolicy(), Qt::CustomContextMenu);
    }

    void copyAllListCopiesAndReportsPaste()
    {
        WidgetListWidgetCopyAll list;
        list.addItems(
            { QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma"), QStringLiteral("delta") });
        list.item(3)->setSelected(true);
        list.item(0)->setSelected(true);
        list.item(1)->setSelected(true);
        QTest::keyClick(&list, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("alpha\nbeta\ndelta"));

        QSignalSpy pasted(&list, &WidgetListWidgetCopyAll::signalPasted);
        QApplication::clipboard()->clear();
        QTest::keyClick(&list, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(pasted.size(), 1);
        QCOMPARE(pasted.first().first().toString(), QString());
        QCOMPARE(list.count(), 4);
    }
};

QTEST_MAIN(TestTextEditor)
#include "test_texteditor.moc"
