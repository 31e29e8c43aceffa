/*
 * Makes a cut or copy from the editor put only the selection's plain text on the clipboard, with
 * no rich-text formats.
 */
#include "widgets/profiler/PlainCopyTextEdit.h"

#include <QMimeData>
#include <QTextCursor>
#include <QTextDocumentFragment>

namespace tallymere
{

PlainCopyTextEdit::PlainCopyTextEdit(QWidget *parent)
    : QTextEdit(parent)
{
}

QMimeData *PlainCopyTextEdit::createMimeDataFromSelection() const
{
    auto *data = new QMimeData;
    data->setText(textCursor().selection().toPlainText());
    return data;
}

} // namespace tallymere
