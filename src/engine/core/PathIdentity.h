#pragma once

#include <QString>
#include <QStringList>

namespace tallymere
{

// When two spellings of a path name one file: the command line tool, the
// window's target list and the settings files all ask these.

// The path with its symbolic links resolved, when it exists; otherwise made
// absolute with "." and ".." and repeated separators taken out.
QString canonicalPath(const QString &path);

// True when both paths name one file: the same canonical path, or (for two
// existing files) the same device and file number, so hard links are one file.
bool isSameFile(const QString &a, const QString &b);

// The paths with every later path that names the same file as an earlier
// one left out (t/a.txt, ./t/a.txt, t//a.txt, its absolute path, a symbolic
// link to it): the first spelling given is kept, in the order given.
QStringList mergeSamePaths(const QStringList &paths);

} // namespace tallymere
