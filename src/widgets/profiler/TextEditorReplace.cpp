// The text editor's word replacement, and its undo and redo.
#include "widgets/profiler/TextEditor.h"

#include "text/FirstWord.h"

#include <QKeyEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

namespace tallymere
{

bool TextEditor::replace_selected_word(const QString &text)
{
    QTextCursor cursor = textEdit->textCursor();
    const QString selection = cursor.selectedText();
    const FirstWord word = FirstWord::of(selection);
    if (word.length == 0 || text.isEmpty())
        return false;
    const int position = cursor.selectionStart() + static_cast<int>(word.start);
    cursor.setPosition(position);
    cursor.setPosition(position + static_cast<int>(word.length), QTextCursor::KeepAnchor);
    cursor.beginEditBlock();
    cursor.insertText(text);
    cursor.endEditBlock();
    cursor.setPosition(position);
    cursor.setPosition(position + static_cast<int>(text.size()), QTextCursor::KeepAnchor);
    textEdit->setTextCursor(cursor);
    replacement_steps.insert(textEdit->document()->availableUndoSteps());
    return true;
}

QString TextEditor::text_before_selected_word(int most) const
{
    QTextCursor cursor = textEdit->textCursor();
    const FirstWord word = FirstWord::of(cursor.selectedText());
    const int position = cursor.selectionStart() + static_cast<int>(word.start);
    cursor.setPosition(std::max(0, position - most));
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

void TextEditor::follow_undo_steps()
{
    replacement_steps.clear();
    // A new step forgets the steps that could have been redone.
    connect(textEdit->document(), &QTextDocument::undoCommandAdded, this, [this] {
        const int steps = textEdit->document()->availableUndoSteps();
        replacement_steps.removeIf([steps](int step) { return step >= steps; });
    });
}

void TextEditor::undo()
{
    // Until the colours are all on, the text stays as it is.
    if (isBuildingText())
        return;
    QTextDocument *document = textEdit->document();
    const int step = document->availableUndoSteps();
    textEdit->undo();
    if (document->availableUndoSteps() < step && replacement_steps.contains(step))
        Q_EMIT signalWordReplacementUndoneOrRedone();
}

void TextEditor::redo()
{
    if (isBuildingText())
        return;
    QTextDocument *document = textEdit->document();
    const int before = document->availableUndoSteps();
    textEdit->redo();
    const int step = document->availableUndoSteps();
    if (step > before && replacement_steps.contains(step))
        Q_EMIT signalWordReplacementUndoneOrRedone();
}

bool TextEditor::eventFilter(QObject *watched, QEvent *event)
{
    // The undo and redo keys of the text edit go through undo and redo, which
    // tell when a word replacement is taken back or put back.
    if (watched == textEdit && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool isUndo = key->matches(QKeySequence::Undo);
        if (isUndo || key->matches(QKeySequence::Redo)) {
            event->accept();
            if (event->type() == QEvent::KeyPress) {
                if (isUndo)
                    undo();
                else
                    redo();
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tallymere
