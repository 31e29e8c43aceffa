#pragma once

#include "widgets/profiler/ColourRuns.h"

#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

#include <atomic>

class QTextBlock;
class QTextDocument;

namespace tallymere
{

// Colours the text of a document in place, over the document's own formats,
// as the layout's formats of its blocks: neither the text nor its undo
// history change, and the view keeps its place and selection. The colours
// follow the document's edits. A long text's colours are worked out on a
// thread of their own and put on the blocks a part at a time, the part shown
// first, while the interface stays responsive.
class LevelColouring : public QObject
{
    Q_OBJECT
public:
    explicit LevelColouring(QObject *parent = nullptr);
    // Waits for the colours being worked out.
    ~LevelColouring() override;

    // The document to colour; the colours of the one before are dropped.
    void setDocument(QTextDocument *document);
    // Colours the document's text, which is the tagged text's, at once.
    void colour(const TaggedText &tagged, const TaggedTextDocument::LevelColours &colours, const QColor &textColour);
    // The same in steps, from the block at the position on and then from the
    // start; coloured follows once every block has its colours.
    void colourInSteps(const TaggedText &tagged, const TaggedTextDocument::LevelColours &colours,
        const QColor &textColour, int shownFrom);
    // Shows the whole text in the text colour, over the document's own
    // colours, at once; the text typed afterwards takes it too.
    void colourPlain(const QColor &textColour);
    // Drops the colours: the document's own formats show again.
    void clear();
    // Whether colours of colourInSteps are still to be put on the document.
    bool isColouring() const { return m_colouring; }
    // The colour shown at a position over the document's own; none where the
    // document's own format shows.
    std::optional<QColor> colourAt(int position) const { return m_runs.colourAt(position); }

Q_SIGNALS:
    void coloured();

private:
    void start(ColourRuns runs, int shownFrom, bool inSteps);
    // Puts the colours on the blocks from the position on, up to stopAt or,
    // with limit at or above zero, once about limit characters are coloured;
    // the position after them.
    int applyFrom(int position, int stopAt, int limit);
    void step();
    // Whether the block's own formats show the colours of the runs.
    bool showsOwnColours(const QTextBlock &block) const;
    // The colours laid over the block: none where its own formats show them.
    QList<QTextLayout::FormatRange> rangesOf(const QTextBlock &block) const;
    void followEdit(int position, int removed, int added);
    void stop();

    QPointer<QTextDocument> m_document;
    QMetaObject::Connection m_edits;
    ColourRuns m_runs;
    QList<QTextCharFormat> m_formats;
    bool m_colouring = false;
    bool m_applying = false;
    // The steps: from m_next to the end, then from the start to m_shownFrom.
    int m_next = 0;
    int m_shownFrom = 0;
    bool m_wrapped = false;
    int m_stepCharacters = 0;
    QTimer m_steps;
    QThreadPool m_pool;
    std::atomic<quint64> m_request { 0 };
};

} // namespace tallymere
