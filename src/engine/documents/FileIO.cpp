#include "documents/FileIO.h"

#include <QDir>

namespace tallymere
{

QStringList FileIO::walkFilePaths(const QString &folder)
{
    QStringList files;
    if (folder.isEmpty())
        return files;
    QStringList pending { folder };
    while (!pending.isEmpty()) {
        const QString current = pending.takeFirst();
        const QDir dir(current);
        const auto entries
            = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Unsorted);
        QStringList subfolders;
        for (const QFileInfo &entry : entries) {
            // A folder given with its trailing separator is joined without a second one.
            const QString joined = current.endsWith(QLatin1Char('/'))
                ? QString(current + entry.fileName())
                : QString(current + QLatin1Char('/') + entry.fileName());
            if (entry.isDir() && !entry.isSymLink())
                subfolders.append(joined);
            else if (!entry.isDir())
                files.append(joined);
        }
        // Depth first, as a walk from the top gives it: a folder's files, then each sub-folder in turn.
        pending = subfolders + pending;
    }
    return files;
}

} // namespace tallymere
