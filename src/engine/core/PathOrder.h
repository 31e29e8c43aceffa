#pragma once

#include <QStringList>

namespace tallymere
{

// How every list of paths is filtered and ordered: the target file list, the
// reference lists of the coverage panel, the folder walks of the window and the
// command line tool all go through these, so they agree on every set of paths.

// The extension of a path: from the last full stop of its last component; none
// when there is no full stop, when the only one starts the name (".txt") or
// when the name ends with it.
QString pathExtension(const QString &path);

// Each extension and its upper-case form, without duplicates, in code-point order.
QStringList extensionsInBothCases(const QStringList &extensions);

// The paths whose extension is one of the extensions, in any letter case
// (ESSAY.TXT and essay.Txt are texts as essay.txt is), in the given order.
QStringList pathsWithExtension(const QStringList &paths, const QStringList &extensions);

// The paths without duplicates, in natural order; paths whose natural keys are
// equal (A.txt and a.txt, 1.txt and 01.txt) follow each other in code-point order.
QStringList orderPaths(const QStringList &paths);

// The extensions of the target texts (.txt, .docx, .pdf, each in both cases)
// and of the level lists (.txt in both cases).
QStringList targetFileExtensions();
QStringList levelListExtensions();

// The target list and the reference lists made from the given paths:
// filtered by their extensions, then ordered by orderPaths.
QStringList orderTargetPaths(const QStringList &paths);
QStringList orderLevelListPaths(const QStringList &paths);

} // namespace tallymere
