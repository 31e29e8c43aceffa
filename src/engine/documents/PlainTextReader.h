#pragma once

#include "documents/DocumentReader.h"

namespace tallymere
{

// A whole UTF-8 text file, without its byte order mark, with CR LF and lone CR turned into LF.
DocumentContent readPlainText(const QString &path);

// Decodes UTF-8 strictly. On invalid bytes gives an empty text and an error
// naming the first invalid byte and its offset.
DocumentContent decodeUtf8Strict(const QByteArray &bytes);

} // namespace tallymere
