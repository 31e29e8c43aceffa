#pragma once

#include <QString>
#include <QStringList>

namespace tallymere
{

// Where exports may go beside the user's own texts.
namespace TargetPaths
{

// Whether two paths name one file: the same canonical path when the file
// exists (a link and its target, "a/./b" and "a/b"), else the same clean
// absolute path.
bool isSameFile(const QString &a, const QString &b);
// The index of the first path that names the same file as path, or -1.
qsizetype indexOfSameFile(const QStringList &paths, const QString &path);
// The path proposed for an export of the text at base with the extension
// (".txt"): the text's folder and name with that extension, with "_profile"
// (then "_profile2", ...) added when that would be one of the loaded texts.
QString savePathBeside(const QString &base, const QString &extension, const QStringList &loaded);

} // namespace TargetPaths

} // namespace tallymere
