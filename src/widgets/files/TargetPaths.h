#pragma once

#include <QString>
#include <QStringList>

namespace tallymere
{

// Where exports may go beside the user's own texts.
namespace TargetPaths
{

// The index of the first path that names the same file as path (a link,
// another spelling, a hard link), or -1.
qsizetype indexOfSameFile(const QStringList &paths, const QString &path);
// The path proposed for an export of the text at base with the extension
// (".txt"): the text's folder and name with that extension, with "_profile"
// (then "_profile2", ...) added when that would be one of the loaded texts.
QString savePathBeside(const QString &base, const QString &extension, const QStringList &loaded);

} // namespace TargetPaths

} // namespace tallymere
