#pragma once

#include <QString>
#include <QStringList>

namespace tallymere
{

class FileIO
{
public:
    // Every file below a folder, at any depth, each as the folder path joined
    // with its path below it; a folder's own files come before those of its sub-folders.
    static QStringList walkFilePaths(const QString &folder);
};

} // namespace tallymere
