#pragma once

#include "documents/DocumentReadControl.h"

#include <QString>

namespace tallymere
{

// The text of a document and the error text of its reading, empty on success.
// A caller treats a non-empty error text as a failed reading and does not use the text.
struct DocumentContent {
    QString text;
    QString error;
    // Set when the caller cancelled the reading (see DocumentReadControl).
    bool cancelled = false;
};

// Reads ".txt", ".pdf" and ".docx" files (the last extension, in any case).
// Any other file, and the empty path, read as an empty text without an error.
// Never fails and never throws: every problem comes back as the error text.
// A text longer than TextLimits::MaxCharacters is refused with an error text.
DocumentContent get_content(const QString &path);
// The same with another ceiling on the characters of the text.
DocumentContent get_content(const QString &path, qsizetype maxCharacters);
// The same, followed and cancellable from another thread: for a reading run
// off the interface thread.
DocumentContent get_content(const QString &path, qsizetype maxCharacters, const DocumentReadControl &control);

} // namespace tallymere
