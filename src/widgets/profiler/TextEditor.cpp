#include "widgets/profiler/TextEditor.h"

#include "config/Settings.h"
#include "text/Tokenizer.h"
#include "widgets/profiler/DocxContent.h"
#include "widgets/profiler/LevelColouring.h"
#include "widgets/profiler/PlainCopyTextEdit.h"
#include "widgets/profiler/Toolbar.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tallymere
{

TextEditor::TextEditor(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("textEditor"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    toolbar = new Toolbar(this);
    layout->addWidget(toolbar);

    auto *header = new QHBoxLayout;
    auto *fileLabel = new QLabel(QStringLiteral("File"), this);
    labelTargetFile = new QLabel(this);
    labelTargetFile->setObjectName(QStringLiteral("labelTargetFile"));
    labelTargetFileTokens = new QLabel(this);
    labelTargetFileTokens->setObjectName(QStringLiteral("labelTargetFileTokens"));
    for (QLabel *label : { fileLabel, labelTargetFile, labelTargetFileTokens }) {
        label->setTextFormat(Qt::PlainText);
        header->addWidget(label);
    }
    header->addStretch();
    layout->addLayout(header);

    textEdit = new PlainCopyTextEdit(this);
    textEdit->setObjectName(QStringLiteral("textEdit"));
    textEdit->installEventFilter(this);
    colouring = new LevelColouring(this);
    colouring->setDocument(textEdit->document());
    connect(colouring, &LevelColouring::coloured, this, [this] {
        end_preview();
        Q_EMIT signalTaggedTextShown();
    });
    follow_undo_steps();
    documentBuilder = new TaggedTextDocumentBuilder(this);
    connect(documentBuilder, &TaggedTextDocumentBuilder::built, this, [this](QTextDocument *document) {
        set_tagged_document(document, true);
        end_preview();
        Q_EMIT signalTaggedTextShown();
    });
    textEdit->setAccessibleName(QStringLiteral("Text"));
    textEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    // Pasted text arrives as plain text; the profiler colours it.
    textEdit->setAcceptRichText(false);
    // Tab moves on to the next control instead of trapping the keyboard in
    // the text; a tab in a text to profile is only a space between words.
    textEdit->setTabChangesFocus(true);
    layout->addWidget(textEdit);

    const int appSize = QApplication::font().pointSize();
    point_size = appSize < 1 ? 10 : appSize;
    apply_app_font_to_editor(point_size);

    connect(toolbar, &Toolbar::openRequested, this, &TextEditor::signalOpenFile);
    connect(toolbar, &Toolbar::saveRequested, this, &TextEditor::signalSaveFile);
    connect(toolbar, &Toolbar::cutRequested, textEdit, &QTextEdit::cut);
    connect(toolbar, &Toolbar::copyRequested, textEdit, &QTextEdit::copy);
    connect(toolbar, &Toolbar::pasteRequested, textEdit, &QTextEdit::paste);
    connect(toolbar, &Toolbar::undoRequested, this, &TextEditor::undo);
    connect(toolbar, &Toolbar::redoRequested, this, &TextEditor::redo);
    connect(toolbar, &Toolbar::fontSizeStepRequested, this, &TextEditor::change_text_edit_font_size);
    connect(toolbar, &Toolbar::searchRequested, this, &TextEditor::search_text_edit);
    connect(toolbar, &Toolbar::searchDismissed, this, &TextEditor::focus_text);
    const auto forward = [this] { search_text_edit(QStringLiteral("forward")); };
    const auto backward = [this] { search_text_edit(QStringLiteral("backward")); };

    auto *findNext = new QShortcut(QKeySequence(QStringLiteral("Ctrl+F")), this);
    findNext->setContext(Qt::WidgetWithChildrenShortcut);
    connect(findNext, &QShortcut::activated, this, forward);
    auto *findPrevious = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+F")), this);
    findPrevious->setContext(Qt::WidgetWithChildrenShortcut);
    connect(findPrevious, &QShortcut::activated, this, backward);

    connect(textEdit, &QTextEdit::customContextMenuRequested, this, &TextEditor::signalCreateContextMenu);
    connect(textEdit, &QTextEdit::selectionChanged, this, &TextEditor::signalUpdateFileStats);
}

QFont TextEditor::build_editor_font(std::optional<double> size) const
{
    QFont font = QApplication::font();
    const int points = size ? int(std::trunc(*size)) : point_size;
    font.setPointSize(std::max(1, points));
    return font;
}

void TextEditor::apply_app_font_to_editor(std::optional<double> size)
{
    const QFont font = build_editor_font(size);
    point_size = font.pointSize();
    // The text carries no size of its own: the document's default font sizes
    // all of it, so a new size shows at once and leaves the undo history alone.
    textEdit->setFont(font);
    // Setting the same font again would lay the whole text out anew.
    if (textEdit->document()->defaultFont() != font)
        textEdit->document()->setDefaultFont(font);
}

void TextEditor::set_text_edit_font_size(double value)
{
    point_size = std::max(1, int(std::trunc(value)));
    QTextCursor cursor = textEdit->textCursor();
    const int position = cursor.position();
    const int anchor = cursor.anchor();
    const bool selected = cursor.hasSelection();
    apply_app_font_to_editor(point_size);
    cursor = textEdit->textCursor();
    if (selected) {
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
    } else {
        cursor.setPosition(position);
    }
    textEdit->setTextCursor(cursor);
}

void TextEditor::change_text_edit_font_size(int value)
{
    set_text_edit_font_size(std::max(1, point_size + value));
}

void TextEditor::search_text_edit(const QString &direction)
{
    QTextDocument::FindFlags flags = QTextDocument::FindWholeWords;
    if (direction == QStringLiteral("backward"))
        flags |= QTextDocument::FindBackward;
    // The focus stays where the search was asked for: in the search field,
    // Return finds the next match again instead of typing into the text.
    const QString pattern = toolbar->searchText();
    if (pattern.isEmpty())
        textEdit->find(Tokenizer::expression(Settings::TOKEN_DEFINITION), flags);
    else
        textEdit->find(pattern, flags);
}

QFont TextEditor::tagged_text_font() const
{
    QFont font = QApplication::font();
    font.setPointSize(std::max(1, point_size));
    return font;
}

bool TextEditor::shows(const TaggedText &tagged) const
{
    return textEdit->document()->characterCount() == tagged.text.size() + 1 && plain_text() == tagged.text;
}

void TextEditor::colour_in_place(
    const TaggedText &tagged, const TaggedTextDocument::LevelColours &colours, bool inSteps)
{
    documentBuilder->cancel();
    const QColor textColour = textEdit->palette().color(QPalette::Text);
    if (!inSteps) {
        end_preview();
        colouring->colour(tagged, colours, textColour);
        return;
    }
    begin_preview();
    colouring->colourInSteps(tagged, colours, textColour, textEdit->cursorForPosition(QPoint(0, 0)).position());
}

void TextEditor::show_tagged_text(
    const TaggedText &tagged, const TaggedTextDocument::LevelColours &colours, bool keepPlace)
{
    if (keepPlace) {
        // A text edited while it was being profiled is kept as it is, with
        // the colours it has, until it is profiled again.
        if (shows(tagged))
            colour_in_place(tagged, colours, false);
        return;
    }
    documentBuilder->cancel();
    end_preview();
    const QFont font = tagged_text_font();
    // The document is filled while no layout exists, then set on the editor:
    // the editor lays out only what it shows and the rest in the background,
    // where filling the shown document would lay out the whole text at once.
    auto *document = new QTextDocument;
    document->setDefaultFont(font);
    TaggedTextDocument::build(document, tagged, colours, font, textEdit->palette().color(QPalette::Text));
    set_tagged_document(document, false);
}

void TextEditor::show_tagged_text_later(
    const TaggedText &tagged, const TaggedTextDocument::LevelColours &colours, bool keepPlace)
{
    // A short text is coloured at once.
    constexpr qsizetype previewRows = 20000;
    const bool inSteps = tagged.rows.size() > previewRows;
    if (keepPlace) {
        // As show_tagged_text, a long text in steps.
        const bool same = shows(tagged);
        if (same)
            colour_in_place(tagged, colours, inSteps);
        if (!same || !inSteps)
            Q_EMIT signalTaggedTextShown();
        return;
    }
    if (!inSteps) {
        show_tagged_text(tagged, colours);
        Q_EMIT signalTaggedTextShown();
        return;
    }
    // A long one shows at once whole, its first rows (many screens) coloured,
    // and read-only until the whole coloured text replaces it.
    const QFont font = tagged_text_font();
    const QColor textColour = textEdit->palette().color(QPalette::Text);
    auto *preview = new QTextDocument;
    preview->setDefaultFont(font);
    TaggedTextDocument::build(preview, tagged, colours, font, textColour, previewRows);
    set_tagged_document(preview, false);
    begin_preview();
    documentBuilder->build(tagged, colours, font, textColour);
}

void TextEditor::begin_preview()
{
    if (!showing_preview) {
        read_only_before_preview = textEdit->isReadOnly();
        interaction_before_preview = textEdit->textInteractionFlags();
        showing_preview = true;
    }
    // The reader can still move through the text and select in it.
    textEdit->setReadOnly(true);
    textEdit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

bool TextEditor::isBuildingText() const
{
    return documentBuilder->isBuilding() || colouring->isColouring();
}

void TextEditor::end_preview()
{
    if (!showing_preview)
        return;
    showing_preview = false;
    textEdit->setReadOnly(read_only_before_preview);
    textEdit->setTextInteractionFlags(interaction_before_preview);
}

void TextEditor::set_tagged_document(QTextDocument *document, bool keepPlace)
{
    // The same text coloured anew, and the whole text replacing its preview,
    // stay where the reader is, with the selection too: the word pane then
    // shows the selected word's figures in the new profile.
    const bool sameText = keepPlace || showing_preview;
    const int anchor = textEdit->textCursor().anchor();
    const int position = textEdit->textCursor().position();
    const int scrolled = textEdit->verticalScrollBar()->value();
    const int horizontal = textEdit->horizontalScrollBar()->value();
    // The editor deletes only the document it made itself; this one's earlier documents go here.
    QTextDocument *previous = textEdit->document()->parent() == textEdit ? textEdit->document() : nullptr;
    document->setParent(textEdit);
    textEdit->setDocument(document);
    colouring->setDocument(document);
    follow_undo_steps();
    delete previous;
    set_text_edit_font_size(point_size);
    QTextCursor cursor = textEdit->textCursor();
    const int last = textEdit->document()->characterCount() - 1;
    if (sameText)
        cursor.setPosition(std::min(anchor, last));
    cursor.setPosition(std::min(position, last), sameText ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    textEdit->setTextCursor(cursor);
    if (sameText)
        restore_scroll(scrolled, horizontal);
}

void TextEditor::restore_scroll(int vertical, int horizontal)
{
    QScrollBar *bar = textEdit->verticalScrollBar();
    if (bar->maximum() < vertical) {
        // The new document is laid out as it is shown: lay it out as far as
        // the place before scrolling there.
        QTextDocument *document = textEdit->document();
        QAbstractTextDocumentLayout *layout = document->documentLayout();
        for (QTextBlock block = document->begin(); block.isValid() && bar->maximum() < vertical; block = block.next()) {
            if (layout->blockBoundingRect(block).bottom() >= vertical + textEdit->viewport()->height())
                break;
        }
        QCoreApplication::sendPostedEvents(textEdit);
    }
    bar->setValue(vertical);
    textEdit->horizontalScrollBar()->setValue(horizontal);
}

void TextEditor::clear_format()
{
    documentBuilder->cancel();
    end_preview();
    // The text colour is laid over the whole text: the text, its undo history,
    // the selection and the scroll position stay as they are.
    colouring->colourPlain(textEdit->palette().color(QPalette::Text));
    set_text_edit_font_size(point_size);
}

void TextEditor::clear_all()
{
    documentBuilder->cancel();
    colouring->clear();
    end_preview();
    textEdit->clear();
    replacement_steps.clear();
    labelTargetFile->clear();
    labelTargetFileTokens->clear();
}

void TextEditor::set_file_label(const QString &name)
{
    labelTargetFile->setText(name);
}

void TextEditor::set_counts_label(const QString &counts)
{
    labelTargetFileTokens->setText(counts);
}

void TextEditor::focus_text()
{
    textEdit->setFocus();
}

QString TextEditor::plain_text() const
{
    // As toPlainText, but a no-break space stays one: the text profiled and
    // saved is the text's own.
    QString text = textEdit->document()->toRawText();
    for (QChar &c : text) {
        switch (c.unicode()) {
        case 0xfdd0: // the start and end marks of a frame
        case 0xfdd1:
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
            c = QLatin1Char('\n');
            break;
        default:
            break;
        }
    }
    return text;
}

QColor TextEditor::shownColourAt(int position) const
{
    if (const std::optional<QColor> colour = colouring->colourAt(position))
        return *colour;
    QTextCursor cursor(textEdit->document());
    cursor.setPosition(std::clamp(position + 1, 0, textEdit->document()->characterCount() - 1));
    return cursor.charFormat().foreground().color();
}

DocxDocument TextEditor::docx_content() const
{
    return DocxContent::fromDocument(*textEdit->document(), textEdit->palette().color(QPalette::Text));
}

QString TextEditor::selected_text() const
{
    return textEdit->textCursor().selectedText();
}

bool TextEditor::is_empty() const
{
    return textEdit->document()->isEmpty();
}

void TextEditor::copy()
{
    textEdit->copy();
}

void TextEditor::select_all()
{
    textEdit->selectAll();
}

void TextEditor::add_edit_actions(QMenu *menu)
{
    menu->addAction(QStringLiteral("Undo"), this, &TextEditor::undo);
    menu->addAction(QStringLiteral("Redo"), this, &TextEditor::redo);
    menu->addSeparator();
    menu->addAction(QStringLiteral("Cut"), textEdit, &QTextEdit::cut);
    menu->addAction(QStringLiteral("Copy"), textEdit, &QTextEdit::copy);
    menu->addAction(QStringLiteral("Paste"), textEdit, &QTextEdit::paste);
    menu->addAction(QStringLiteral("Delete"), textEdit, &QTextEdit::cut);
    menu->addSeparator();
    menu->addAction(QStringLiteral("Select All"), textEdit, &QTextEdit::selectAll);
}

} // namespace tallymere
