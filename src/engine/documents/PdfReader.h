#pragma once

#include "core/TextLimits.h"
#include "documents/DocumentReadControl.h"
#include "documents/DocumentReader.h"
#include "documents/PdfWorkBudget.h"

namespace tallymere
{

// The text of every page of a PDF, each page laid out as it stands on the page,
// one page after the other. A document that is encrypted, forbids text
// extraction, or cannot be opened gives an empty text; pages that cannot be
// read are left out of the text. Either way the error text reports what failed
// (see PdfExtractionReport). The pages read are bounded by what the file can
// hold, whatever its page tree claims, and the reading stops after a run of
// MaxUnreadablePagesInARow unreadable pages. A text that grows longer than
// maxCharacters is refused, and so is a file larger than MaxPdfBytes, before it
// is read. The work of the reading is bounded by a PdfWorkBudget: a document
// of more pages than its limit is refused with a "PdfTooManyPages" entry
// before a page is read, a page that runs past its limit is left out with a
// "PdfTooComplex" entry, and a reading that runs past the document's
// operations or time fails as a whole. Each page is interpreted once, and its
// cost does not grow with the pages or objects of the file.
DocumentContent readPdf(const QString &path, qsizetype maxCharacters = TextLimits::MaxCharacters);

// The same under a given budget, which tells afterwards how much work the
// reading did, and with the caller's cancel flag and page progress. A
// cancelled reading gives an empty text and sets DocumentContent::cancelled.
DocumentContent readPdf(
    const QString &path, qsizetype maxCharacters, PdfWorkBudget &budget, const DocumentReadControl &control = {});

// The largest PDF file read, in bytes.
constexpr qint64 MaxPdfBytes = qint64(256) * 1024 * 1024;

// How many unreadable pages in a row end the reading of a PDF.
constexpr int MaxUnreadablePagesInARow = 50;

} // namespace tallymere
