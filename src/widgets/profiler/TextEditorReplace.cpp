// The text editor's word replacement and its undo.
#include "profiler/TextEditor.h"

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
    const QString replaced = word.in(selection);
    cursor.setPosition(position);
    cursor.setPosition(position + static_cast<int>(word.length), QTextCursor::KeepAnchor);
    cursor.beginEditBlock();
    cursor.insertText(text);
    cursor.endEditBlock();
    cursor.setPosition(position);
    cursor.setPosition(position + static_cast<int>(text.size()), QTextCursor::KeepAnchor);
    textEdit->setTextCursor(cursor);
    word_replacements.append({ position, replaced, text });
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

void TextEditor::undo()
{
    QTextDocument *document = textEdit->document();
    if (document->isUndoAvailable() || word_replacements.isEmpty()) {
        // The replacement the document undoes itself is no longer to be undone later.
        if (document->isUndoAvailable() && !word_replacements.isEmpty()) {
            const WordReplacement &last = word_replacements.last();
            textEdit->undo();
            QTextCursor probe(document);
            probe.setPosition(
                std::min(last.position + static_cast<int>(last.replaced.size()), document->characterCount() - 1));
            probe.setPosition(std::min(last.position, document->characterCount() - 1), QTextCursor::KeepAnchor);
            if (probe.selectedText() == last.replaced)
                word_replacements.removeLast();
            return;
        }
        textEdit->undo();
        return;
    }
    const WordReplacement last = word_replacements.takeLast();
    const int size = static_cast<int>(last.inserted.size());
    if (last.position + size >= document->characterCount()) {
        word_replacements.clear();
        return;
    }
    QTextCursor cursor(document);
    cursor.setPosition(last.position);
    cursor.setPosition(last.position + size, QTextCursor::KeepAnchor);
    // The text was edited since: the place no longer holds the replacement.
    if (cursor.selectedText() != last.inserted) {
        word_replacements.clear();
        return;
    }
    cursor.beginEditBlock();
    cursor.insertText(last.replaced);
    cursor.endEditBlock();
    cursor.setPosition(last.position);
    cursor.setPosition(last.position + static_cast<int>(last.replaced.size()), QTextCursor::KeepAnchor);
    textEdit->setTextCursor(cursor);
    Q_EMIT signalWordReplacementUndone();
}

bool TextEditor::eventFilter(QObject *watched, QEvent *event)
{
    // The text edit's own undo key does nothing once its document is new: the
    // replacements of the document before are undone here.
    if (watched == textEdit && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Undo) && !word_replacements.isEmpty()
            && !textEdit->document()->isUndoAvailable()) {
            event->accept();
            if (event->type() == QEvent::KeyPress)
                undo();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tallymere
