#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QString>

namespace tallymere
{

// The bytes of a file a user names as a document, read only when the path
// leads, through any symbolic links, to a regular file: a folder, a device
// (such as /dev/zero), a named pipe or a socket is refused before it is
// opened, so that nothing blocks on a pipe or reads an endless device. The
// reading stops one byte past the limit, whatever size the file claims.
// Failures come back as the reader's message, without any prefix.
class RegularFile
{
public:
    // What the path leads to when it is not a regular file, for messages: "a
    // folder", "a device", "a named pipe", "a socket"; empty for a
    // regular file and for a path that leads nowhere (opening it tells why).
    static QString otherKind(const QString &path);

    // Empty when the path may be opened as a document; otherwise why not:
    // "<path> is a folder, not a file" or "<path> is not a regular file (a device)".
    static QString refusal(const QString &path);

    // The whole file, refused with tooLarge when it holds more than maxBytes bytes.
    static Result<QByteArray> read(const QString &path, qint64 maxBytes, const QString &tooLarge);
};

} // namespace tallymere
