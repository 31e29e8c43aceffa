#pragma once

#include "profiling/TaggedText.h"

#include <QColor>
#include <QFont>

class QTextDocument;

// The coloured text of a profile from its tagged-text rows, each the opening
// colour tag of a level, the token, the closing tag and the text after it.
namespace TaggedTextDocument
{

// The whole text as one markup string: a span in the editor's font and text
// colour around the joined rows.
QString markup(const TaggedText &rows, const QFont &font, const QColor &textColour);

// Fills the document with the same content as the markup gives, without
// parsing markup: the plain text, every token in its tag's colour and the rest
// in the text colour, all in the font. Gives false, leaving the document as it
// was, when a row is not in the tag form of the level colour table.
bool build(QTextDocument *document, const TaggedText &rows, const QFont &font, const QColor &textColour);

} // namespace TaggedTextDocument
