#pragma once

#include <QString>
#include <QStringList>

namespace tallymere
{

// The name a save dialog answers with, completed with the extension of the
// file type chosen, so that a file saved as "course" is found again by the
// open dialogs, which show only the files of their types.
class SaveFileName
{
public:
    // The extensions of a filter's patterns, lower-cased and without
    // duplicates: ".txt" for "Text Documents (*.txt *.TXT)"; none for
    // "All Files (*.*)".
    static QStringList filterExtensions(const QString &filter);

    // The path with the first extension of the chosen filter added when its
    // name has no extension at all (a full stop at its end is dropped); under
    // a filter without extensions (all files), the first extension of the
    // dialog's filters.
    static QString completed(const QString &path, const QString &chosenFilter, const QStringList &filters);
};

} // namespace tallymere
