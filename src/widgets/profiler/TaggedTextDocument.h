#pragma once

#include "config/ConfigField.h"
#include "profiling/TaggedText.h"

#include <QColor>
#include <QFont>
#include <QHash>

class QTextDocument;

namespace tallymere
{

// The coloured text of a profile from its tagged-text rows.
namespace TaggedTextDocument
{

// The colour of each level's tokens; a level without one (the text before the
// first token, level -1) is shown in the text colour.
using LevelColours = QHash<int, QColor>;

LevelColours levelColours(const LevelColorPairs &pairs);

// The whole text as one markup string: a span in the editor's font and text
// colour around the joined entries of the rows.
QString markup(const TaggedText &tagged, const QFont &font, const QColor &textColour);

// Fills the document with the content the markup gives, from the rows' levels
// and pieces of text: the plain text, every token in its level's colour and
// the rest in the text colour, all in the font. The undo history is left out.
// With colouredRows at or above zero, only the tokens of that many first rows
// are coloured; the text from there on goes in whole, in the text colour.
void build(QTextDocument *document, const TaggedText &tagged, const LevelColours &colours, const QFont &font,
    const QColor &textColour, qsizetype colouredRows = -1);

} // namespace TaggedTextDocument

} // namespace tallymere
