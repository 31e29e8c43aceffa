#pragma once

#include "documents/DocxWriter.h"
#include "profiler/TaggedTextDocument.h"
#include "profiler/TaggedTextDocumentBuilder.h"

#include <QFont>
#include <QWidget>

#include <optional>

class QLabel;
class QMenu;
class QTextDocument;
class QTextEdit;

namespace tallymere
{

class Toolbar;

// The editor pane of the file profiler: the toolbar, a header line with the
// active file's name and counts, and the text edit holding the coloured text.
class TextEditor : public QWidget
{
    Q_OBJECT
public:
    explicit TextEditor(QWidget *parent = nullptr);

    // The point size of the text edit's font.
    int pointSize() const { return point_size; }

    void set_text_edit_font_size(double value);
    void change_text_edit_font_size(int value);
    // "forward" (the default) or "backward".
    void search_text_edit(const QString &direction = QStringLiteral("forward"));
    QFont build_editor_font(std::optional<double> size = std::nullopt) const;
    void apply_app_font_to_editor(std::optional<double> size = std::nullopt);

    // The text shown, coloured by level; the cursor keeps its position (or goes
    // to the end of a shorter text).
    // With keepPlace (the same text coloured anew) the view keeps its scroll position.
    void show_tagged_text(
        const TaggedText &tagged, const TaggedTextDocument::LevelColours &colours, bool keepPlace = false);
    // The same, with a long text's document built on a thread of its own while
    // the editor stays usable: the text shows at once, read-only, with only its
    // first rows coloured, until the whole coloured text replaces it;
    // signalTaggedTextShown follows once that is shown. Showing or clearing
    // another text before then drops it.
    void show_tagged_text_later(
        const TaggedText &tagged, const TaggedTextDocument::LevelColours &colours, bool keepPlace = false);
    // Whether a text of show_tagged_text_later is still to be shown.
    bool isBuildingText() const;
    // The same text in the text colour.
    void clear_format();
    // Empties the text and the header line.
    void clear_all();
    void set_file_label(const QString &name);
    void set_counts_label(const QString &counts);
    void focus_text();
    QString plain_text() const;
    // The text as shown, with its colours and font, for a DOCX document.
    DocxDocument docx_content() const;
    QString selected_text() const;
    bool is_empty() const;
    void copy();
    void select_all();
    // Adds the text edit's own commands (undo, redo, cut, copy, paste, delete,
    // select all) to a context menu.
    void add_edit_actions(QMenu *menu);
    // Replaces the first word of the selection (leading whitespace skipped, cut
    // at the next whitespace) with text in one undo step and selects it; false
    // when the selection holds no word.
    bool replace_selected_word(const QString &text);
    // Up to most characters of the text before the first word of the selection.
    QString text_before_selected_word(int most) const;
    // Undoes the last edit of the text. Once the text has been coloured anew
    // (which gives the editor a new document), the word replacements made
    // before are still undone, the last first, each in one step.
    void undo();

Q_SIGNALS:
    void signalOpenFile();
    void signalSaveFile();
    void signalCreateContextMenu(const QPoint &pos);
    void signalUpdateFileStats();
    void signalTaggedTextShown();
    // undo took back a word replacement of an earlier document.
    void signalWordReplacementUndone();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The font and text colour the coloured text is built in.
    QFont tagged_text_font() const;
    // Shows a document full of coloured text, keeping the cursor's position.
    void set_tagged_document(QTextDocument *document, bool keepPlace);
    // Scrolls back to where the view was, once the document is laid out that far.
    void restore_scroll(int vertical, int horizontal);
    // Gives the editor back its read-only state of before a preview.
    void end_preview();

    Toolbar *toolbar = nullptr;
    QLabel *labelTargetFile = nullptr;
    QLabel *labelTargetFileTokens = nullptr;
    QTextEdit *textEdit = nullptr;
    TaggedTextDocumentBuilder *documentBuilder = nullptr;
    int point_size = 10;
    bool showing_preview = false;
    bool read_only_before_preview = false;
    Qt::TextInteractionFlags interaction_before_preview;

    // The word replacements of the text shown, for undo once the text's
    // document has been replaced by its colouring.
    struct WordReplacement {
        int position = 0;
        QString replaced;
        QString inserted;
    };
    QList<WordReplacement> word_replacements;
};

} // namespace tallymere
