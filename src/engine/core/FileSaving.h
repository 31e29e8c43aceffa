#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QString>

class QFileDevice;
class QSaveFile;

namespace tallymere
{

// Writing files the user owns: every write is checked and the file is
// flushed before it is committed, so that a full disk is never taken for
// success (a small file otherwise sits in a buffer that QSaveFile::commit
// fails to flush yet renames), and a failure is given in the system's words
// ("No space left on device"), never as "Unknown error".

// The message of the last failure of a file: its own when it has one, else
// the system's for systemError.
QString fileErrorText(const QFileDevice &file, int systemError = 0);

// Writes all the bytes to an open file.
Status writeAll(QFileDevice &file, const QByteArray &bytes);

// Flushes and commits a save file; on a failure the temporary file is dropped
// and the target kept as it was.
Status commitSaveFile(QSaveFile &file);

// Replaces the file at path with the bytes through a save file.
Status saveFile(const QString &path, const QByteArray &bytes);

} // namespace tallymere
