#pragma once

#include "core/Platform.h"
#include "core/Result.h"

#include <QByteArray>
#include <QString>

namespace tallymere
{

// The bytes of a text saved as a plain text file: UTF-8 without a byte-order
// mark, every line break (LF, CR LF, CR or U+2028) written as the platform's
// line end, and one line end after the last line, so an empty text gives one
// line end.
QByteArray plainTextBytes(const QString &text, Platform platform = currentPlatform());

// Writes the text as above to a temporary file and renames it over the path on
// success. The error names the file and gives the system's message.
Status savePlainText(const QString &path, const QString &text, Platform platform = currentPlatform());

} // namespace tallymere
