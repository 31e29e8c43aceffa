#pragma once

#include "documents/DocxWriter.h"

#include <QColor>

class QTextDocument;

namespace tallymere
{

// The content of the editor's document for the DOCX writer.
namespace DocxContent
{
// One paragraph per block, one run per stretch of text in one colour, the
// colour it shows in: a colour laid over the block's formats (LevelColouring)
// or else its fragment's; a text that ends with a line break gives no empty
// paragraph after it. Text without a colour of its own or in the text colour
// is left in the document's default colour, so that the text between the
// words (and, under a dark theme, text that shows white) prints in the word
// processor's own text colour. The font is the document's default font.
DocxDocument fromDocument(const QTextDocument &document, const QColor &textColour);
} // namespace DocxContent

} // namespace tallymere
