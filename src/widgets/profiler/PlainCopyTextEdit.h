#pragma once

#include <QTextEdit>

namespace tallymere
{

// The editor's text edit. A cut or a copy gives the clipboard the selected
// text as plain text only: the level colours are laid over the text and not
// kept in it, so rich text copied from the document would carry colours the
// text no longer shows.
class PlainCopyTextEdit : public QTextEdit
{
    Q_OBJECT
public:
    explicit PlainCopyTextEdit(QWidget *parent = nullptr);

protected:
    QMimeData *createMimeDataFromSelection() const override;
};

} // namespace tallymere
