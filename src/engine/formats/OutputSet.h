#pragma once

#include "core/Result.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace tallymere
{

// A set of files that replaces its files in a folder as a whole: every file
// is first written into a temporary folder inside the target folder, and
// only when all are written are they moved into place, each replacing the
// file of its name. A failure before or while they are moved leaves the
// target folder as it was; the temporary folder goes when the set does.
class OutputSet
{
public:
    // The folder must exist.
    explicit OutputSet(QString folder);
    ~OutputSet();
    OutputSet(const OutputSet &) = delete;
    OutputSet &operator=(const OutputSet &) = delete;

    // Makes the temporary folder; fails with the system's message when the
    // target folder cannot be written.
    Status open();
    // Where to write the file of this name (open must have succeeded).
    QString stagedPath(const QString &name) const;
    // The file of this name in the target folder.
    QString targetPath(const QString &name) const;
    // Moves the staged files of these names into the target folder. A folder
    // that holds one of the names fails the set before anything is moved; on
    // a failure while moving, the files moved so far are taken back and the
    // files they replaced restored. The error names the file and gives the
    // system's message.
    Status commit(const QStringList &names);

private:
    QString m_folder;
    std::unique_ptr<QTemporaryDir> m_staging;
};

} // namespace tallymere
