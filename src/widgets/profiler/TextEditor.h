#pragma once

#include "documents/DocxWriter.h"
#include "widgets/profiler/TaggedTextDocument.h"
#include "widgets/profiler/TaggedTextDocumentBuilder.h"

#include <QSet>

#include <QFont>
#include <QWidget>

#include <optional>

class QLabel;
class QMenu;
class QTextDocument;
class QTextEdit;

namespace tallymere
{

class LevelColouring;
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
    // With keepPlace the text is the one shown, coloured anew: the editor's
    // text takes its colours in place, keeping its undo history, scroll
    // position and selection; a text edited since it was profiled keeps its
    // colours until the next profiling.
    void show_tagged_text(
        const TaggedText &tagged, const TaggedTextDocument::LevelColours &colours, bool keepPlace = false);
    // The same, with a long text's document built on a thread of its own while
    // the editor stays usable: the text shows at once, read-only, with only its
    // first rows coloured, until the whole coloured text replaces it;
    // signalTaggedTextShown follows once that is shown. The same text coloured
    // anew takes its colours in steps, the part in view first, read-only until
    // the last. Showing or clearing another text before then drops it.
    void show_tagged_text_later(
        const TaggedText &tagged, const TaggedTextDocument::LevelColours &colours, bool keepPlace = false);
    // Whether a text of show_tagged_text_later is still to be shown.
    bool isBuildingText() const;
    // The same text in the text colour, in place: the undo history, the
    // selection and the scroll position stay.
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
    // Undoes or redoes one editing step of the text; nothing while the text is
    // being coloured.
    void undo();
    void redo();
    // The colour the character at the position shows in.
    QColor shownColourAt(int position) const;

Q_SIGNALS:
    void signalOpenFile();
    void signalSaveFile();
    void signalCreateContextMenu(const QPoint &pos);
    void signalUpdateFileStats();
    void signalTaggedTextShown();
    // An undo or a redo took back or put back a word replacement.
    void signalWordReplacementUndoneOrRedone();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The font and text colour the coloured text is built in.
    QFont tagged_text_font() const;
    // Shows a document full of coloured text, keeping the cursor's position.
    void set_tagged_document(QTextDocument *document, bool keepPlace);
    // Scrolls back to where the view was, once the document is laid out that far.
    void restore_scroll(int vertical, int horizontal);
    // Makes the editor read-only, its text selectable, until end_preview.
    void begin_preview();
    // Gives the editor back its read-only state of before a preview.
    void end_preview();
    // Whether the text shown is the tagged text, so that it can take its colours in place.
    bool shows(const TaggedText &tagged) const;
    // Colours the text shown in place (see show_tagged_text).
    void colour_in_place(const TaggedText &tagged, const TaggedTextDocument::LevelColours &colours, bool inSteps);
    // Forgets the replacement steps and follows the undo steps of the editor's document.
    void follow_undo_steps();

    Toolbar *toolbar = nullptr;
    QLabel *labelTargetFile = nullptr;
    QLabel *labelTargetFileTokens = nullptr;
    QTextEdit *textEdit = nullptr;
    TaggedTextDocumentBuilder *documentBuilder = nullptr;
    int point_size = 10;
    bool showing_preview = false;
    bool read_only_before_preview = false;
    Qt::TextInteractionFlags interaction_before_preview;

    LevelColouring *colouring = nullptr;
    // The undo steps, counted from the start of the history, that replace a word.
    QSet<int> replacement_steps;
};

} // namespace tallymere
