/*
 * Writes a set of files into a hidden temporary folder inside the target folder and moves them
 * into place together. open makes the staging folder, callers write each file at stagedPath, and
 * commit moves each staged file over its target. Before a target is replaced, commit first parks
 * the existing file in a .replaced folder inside the staging folder. When a move fails, the files
 * moved so far go back to staging and the parked files are restored.
 */
#include "formats/OutputSet.h"

#include <QDir>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace tallymere
{

namespace
{
std::filesystem::path fsPath(const QString &path)
{
    // The path goes through UTF-16, so no character is lost to a local 8-bit encoding.
    return std::filesystem::path(path.toStdU16String());
}

// Renames a file, replacing a file at the new path.
bool moveFile(const QString &from, const QString &to, QString &error)
{
    std::error_code code;
    // The error_code overload reports a failure through code instead of throwing.
    std::filesystem::rename(fsPath(from), fsPath(to), code);
    if (code)
        error = QString::fromLocal8Bit(code.message());
    return !code;
}
} // namespace

OutputSet::OutputSet(QString folder)
    : m_folder(std::move(folder))
{
}

OutputSet::~OutputSet() = default;

Status OutputSet::open()
{
    // QTemporaryDir fills the XXXXXX with random characters. The folder sits inside the target
    // folder, so every later rename stays within that folder tree.
    m_staging = std::make_unique<QTemporaryDir>(QDir(m_folder).filePath(QStringLiteral(".tallymere-XXXXXX")));
    if (!m_staging->isValid()) {
        const QString error = m_staging->errorString();
        // Resetting the staging folder makes stagedPath give an empty path and commit fail, rather
        // than either of them using a folder that was never made.
        m_staging.reset();
        return Status::failure(error);
    }
    return {};
}

QString OutputSet::stagedPath(const QString &name) const
{
    return m_staging ? m_staging->filePath(name) : QString();
}

QString OutputSet::targetPath(const QString &name) const
{
    return QDir(m_folder).filePath(name);
}

Status OutputSet::commit(const QStringList &names)
{
    if (!m_staging)
        return Status::failure(QStringLiteral("The files were not written."));
    const QDir replaced(m_staging->filePath(QStringLiteral(".replaced")));
    if (!QDir().mkpath(replaced.path()))
        return Status::failure(QStringLiteral("%1: the folder cannot be written").arg(replaced.path()));
    // A folder is never replaced: one in the way of a file fails the set
    // before anything is moved.
    for (const QString &name : names) {
        const QFileInfo target(targetPath(name));
        // A symbolic link to a folder is not refused here: it is moved aside like a file.
        if (target.isDir() && !target.isSymLink())
            return Status::failure(QStringLiteral("%1: a folder has this name").arg(target.filePath()));
    }
    struct Moved {
        QString name;
        bool replacedOne;
    };
    QList<Moved> moved;
    QString error;
    QString failedPath;
    for (const QString &name : names) {
        const QString target = targetPath(name);
        // exists follows links, so isSymLink is added to catch a dangling link, which is then
        // moved aside too.
        const bool exists = QFileInfo(target).exists() || QFileInfo(target).isSymLink();
        if (exists && !moveFile(target, replaced.filePath(name), error)) {
            failedPath = target;
            break;
        }
        if (!moveFile(stagedPath(name), target, error)) {
            if (exists) {
                QString ignored;
                // When placing the new file fails, its parked original goes back at once, because
                // this name is not yet in moved.
                moveFile(replaced.filePath(name), target, ignored);
            }
            failedPath = target;
            break;
        }
        moved.append({ name, exists });
    }
    if (failedPath.isEmpty())
        return {};
    // Back as it was: the new files out, the replaced ones in.
    for (auto it = moved.crbegin(); it != moved.crend(); ++it) {
        QString ignored;
        moveFile(targetPath(it->name), stagedPath(it->name), ignored);
        if (it->replacedOne)
            moveFile(replaced.filePath(it->name), targetPath(it->name), ignored);
    }
    return Status::failure(QStringLiteral("%1: %2").arg(failedPath, error));
}

} // namespace tallymere
