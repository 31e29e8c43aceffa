#pragma once

#include "widgets/profiler/TaggedTextDocument.h"

#include <QColor>
#include <QList>
#include <QTextCharFormat>
#include <QTextLayout>

#include <optional>

namespace tallymere
{

// The colours of a text as runs of characters: every character in one run, the
// runs in text order, each with the index of its colour (0 is the text colour).
class ColourRuns
{
public:
    struct Run {
        int start = 0;
        int end = 0;
        int colour = 0;
    };

    ColourRuns() = default;

    // The colours of a profile's tagged text: every token in its level's
    // colour, the spaces and tabs between two tokens of one colour in that
    // colour, the rest in the text colour. With colouredRows at or above zero,
    // only the tokens of that many first rows take their colour.
    static ColourRuns of(const TaggedText &tagged, const TaggedTextDocument::LevelColours &colours,
        const QColor &textColour, qsizetype colouredRows = -1);
    // A text of the length all in the text colour.
    static ColourRuns plain(int length, const QColor &textColour);

    bool isEmpty() const { return m_runs.isEmpty(); }
    const QList<Run> &runs() const { return m_runs; }
    const QList<QColor> &colours() const { return m_colours; }
    // The number of characters the runs cover.
    int length() const { return m_runs.isEmpty() ? 0 : m_runs.last().end; }

    // The runs within [from, from + length), as format ranges from from, each
    // in the format of its colour.
    QList<QTextLayout::FormatRange> ranges(int from, int length, const QList<QTextCharFormat> &formats) const;
    // The colour of the character at the position; none beyond the runs.
    std::optional<QColor> colourAt(int position) const;
    // Whether every character of [from, to) is in the colour; false for one
    // beyond the runs.
    bool isAll(int from, int to, const QColor &colour) const;

    // Follows an edit of the text: removed characters go at the position and
    // added ones come in their place, in the colour of the character before
    // them (at the start, of the one after). As many added as removed is taken
    // for a change of formats, or a replacement in place: the colours stay.
    void edit(int position, int removed, int added);

private:
    // The index of the run holding the position (the last one for the end).
    qsizetype runAt(int position) const;
    void append(int start, int end, int colour);

    QList<QColor> m_colours;
    QList<Run> m_runs;
};

} // namespace tallymere

Q_DECLARE_TYPEINFO(tallymere::ColourRuns::Run, Q_PRIMITIVE_TYPE);
