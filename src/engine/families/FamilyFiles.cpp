/*
 * Turns headword list files into word family lists and writes them to disk. make opens the lexical
 * database, reads the lists with HeadwordListReader and hands them to FamilyBuilder. write first
 * writes every list into its own QSaveFile and commits the files only after all of them are
 * written. summary adds up families and forms for the closing message.
 */
#include "families/FamilyFiles.h"

#include "core/FileSaving.h"
#include "families/HeadwordListReader.h"

#include <QDir>
#include <QSaveFile>

#include <memory>
#include <vector>

namespace tallymere
{

Result<FamilyLists> FamilyFiles::make(
    const QStringList &paths, const QString &wordNetFolder, const FamilyProgress &progress)
{
    // The database is opened first, so a database that cannot be opened fails the run before any
    // list file is read.
    const auto database = WordNetDatabase::open(wordNetFolder);
    if (!database.ok())
        return Result<FamilyLists>::failure(database.error());
    const Result<QList<HeadwordList>> lists = HeadwordListReader::readFiles(paths);
    if (!lists.ok())
        return Result<FamilyLists>::failure(lists.error());
    // build gives an empty optional when the progress stops the run, and that case is reported as
    // "stopped".
    std::optional<FamilyLists> made = FamilyBuilder(database.value()).build(lists.value(), progress);
    if (!made)
        return Result<FamilyLists>::failure(QStringLiteral("stopped"));
    return std::move(*made);
}

Status FamilyFiles::write(const QString &folder, const QList<FamilyList> &lists)
{
    const QDir dir(folder);
    // mkpath also succeeds when the folder already exists, so only a folder that cannot be made
    // fails here.
    if (!QDir().mkpath(folder))
        return Status::failure(QStringLiteral("'%1': the folder cannot be made").arg(folder));
    // The files stay open here until the second loop. An early return destroys them uncommitted,
    // and QSaveFile then discards their temporary contents.
    std::vector<std::unique_ptr<QSaveFile>> files;
    for (const FamilyList &list : lists) {
        auto file = std::make_unique<QSaveFile>(dir.filePath(list.name));
        if (!file->open(QIODevice::WriteOnly))
            return Status::failure(QStringLiteral("'%1': %2").arg(file->fileName(), fileErrorText(*file)));
        if (const Status written = writeAll(*file, list.text().toUtf8()); !written.ok())
            return Status::failure(QStringLiteral("'%1': %2").arg(file->fileName(), written.error()));
        files.push_back(std::move(file));
    }
    // Commits start only once every list has been written in full.
    for (const auto &file : files) {
        if (const Status committed = commitSaveFile(*file); !committed.ok())
            return Status::failure(QStringLiteral("'%1': %2").arg(file->fileName(), committed.error()));
    }
    return {};
}

QString FamilyFiles::summary(const FamilyLists &made)
{
    // Example: two lists, one with families of 3 and 2 forms and one with a family of 4 forms,
    // give 3 families and 9 forms.
    qsizetype families = 0, forms = 0;
    for (const FamilyList &list : made.lists) {
        families += list.families.size();
        for (const QStringList &family : list.families)
            forms += family.size();
    }
    const FamilyCounts &counts = made.counts;
    return QStringLiteral("%1 families with %2 word forms in %3 lists. Of %4 forms generated, %5 lead back to "
                          "their headword, %6 more were kept on the word class the list gives, %7 were dropped; "
                          "%8 belong to a lower level.")
        .arg(families)
        .arg(forms)
        .arg(made.lists.size())
        .arg(counts.generated)
        .arg(counts.kept)
        .arg(counts.keptBySource)
        .arg(counts.dropped)
        .arg(counts.claimedLower);
}

} // namespace tallymere
