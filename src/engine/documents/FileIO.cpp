#include "documents/FileIO.h"

#include <QDir>

QStringList FileIO::walkFilePaths(const QString &folder)
{
    QStringList files;
    QStringList pending{folder};
    while (!pending.isEmpty()) {
        const QString current = pending.takeFirst();
        const QDir dir(current);
        const auto entries = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                               QDir::Unsorted);
        QStringList subfolders;
        for (const QFileInfo &entry : entries) {
            const QString joined = current + QLatin1Char('/') + entry.fileName();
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
