#pragma once

#include "core/TextLimits.h"
#include "documents/DocumentReader.h"

namespace tallymere
{

// The paragraphs of a DOCX document's body joined by line feeds (see
// DocxBodyText). On any failure, including a package refused as unsafe, the
// text is empty and the error text is "Exception: " and the reader's message;
// so too when the text grows longer than maxCharacters.
DocumentContent readDocx(const QString &path, qsizetype maxCharacters = TextLimits::MaxCharacters);

} // namespace tallymere
