#pragma once

#include "documents/DocumentReader.h"

namespace tallymere
{

// The text of every page of a PDF, each page laid out as it stands on the page,
// one page after the other. A document that is encrypted, forbids text
// extraction, or cannot be opened gives an empty text; pages that cannot be
// read are left out of the text. Either way the error text reports what failed
// (see PdfExtractionReport).
DocumentContent readPdf(const QString &path);

} // namespace tallymere
