#pragma once

#include "core/TextLimits.h"
#include "documents/DocumentReader.h"

namespace tallymere
{

// A whole UTF-8 text file, without its byte order mark, with CR LF and lone CR
// turned into LF. A file that starts with a UTF-32 byte order mark (either
// order) is read in that encoding, and so is UTF-16 without a mark when its NUL
// bytes show it plainly. A file that starts with a UTF-16 byte order mark is
// read as UTF-16 only when the rest of it reads better so than as UTF-8; UTF-8
// text behind those two bytes is refused with a hint that they are stray. Text that cannot be decoded, or that holds a
// NUL character, gives the decoder's error and one hint line naming the likely
// cause; a text longer than maxCharacters is refused, a file too large to fit
// before it is read. Only regular files are read (see RegularFile).
DocumentContent readPlainText(const QString &path, qsizetype maxCharacters = TextLimits::MaxCharacters);

// The text of a plain text file's bytes, decoded and checked as readPlainText does.
DocumentContent decodePlainText(const QByteArray &bytes, qsizetype maxCharacters = TextLimits::MaxCharacters);

// Decodes UTF-8 strictly. On invalid bytes gives an empty text and an error
// naming the first invalid byte and its offset.
DocumentContent decodeUtf8Strict(const QByteArray &bytes);

} // namespace tallymere
