/*
 * Exports the store's level lists as text files. readLevelListFiles fetches the grouped level list
 * table, and levelListFiles turns its rows into one LevelListFile per list in the chosen layout.
 * checkLevelListFileNames refuses two lists that would share a file name. writeLevelListFiles runs
 * that check, then stages every file in an OutputSet and commits them together.
 */
#include "formats/LevelListExport.h"

#include "core/FileSaving.h"
#include "formats/OutputSet.h"

#include "formats/TableFormats.h"
#include "lists/CreateLevelListTable.h"

#include <QDir>
#include <QHash>
#include <QSaveFile>

namespace tallymere
{

std::optional<LevelListLayout> levelListLayout(const QString &name)
{
    // Only the exact, case-sensitive names match, so "Rows" gives no layout.
    if (name == QLatin1String("rows"))
        return LevelListLayout::Rows;
    if (name == QLatin1String("trees"))
        return LevelListLayout::Trees;
    return std::nullopt;
}

QList<LevelListFile> levelListFiles(const Rows &groups, LevelListLayout layout)
{
    QList<LevelListFile> files;
    for (const Row &group : groups) {
        const qint64 listId = group.value(QStringLiteral("list_id")).toLongLong();
        const QString listName = group.value(QStringLiteral("list_name")).toString();
        // A new file starts whenever the list id or name differs from the previous row. The rows
        // of one list must therefore be adjacent, otherwise the list becomes two files of the same
        // name, which checkLevelListFileNames refuses.
        if (files.isEmpty() || files.last().listId != listId || files.last().listName != listName)
            files.append({ listId, listName, {}, group.value(QStringLiteral("list_path")).toString() });
        const QString headword = group.value(QStringLiteral("headword")).toString();
        const QString members = group.value(QStringLiteral("members")).toString();
        QStringList &lines = files.last().lines;
        if (layout == LevelListLayout::Rows) {
            lines.append(headword + QLatin1Char('\t') + members);
            continue;
        }
        lines.append(headword);
        // Example: the headword "run" with the members "runs\tran" gives "run", "\truns" and
        // "\tran". A single form, or empty members, gives the headword line alone.
        const QStringList forms = members.split(QLatin1Char('\t'));
        if (forms.size() >= 2) {
            for (const QString &form : forms)
                lines.append(QLatin1Char('\t') + form);
        }
    }
    return files;
}

Result<QList<LevelListFile>> readLevelListFiles(StoreConnection &connection, LevelListLayout layout)
{
    const auto groups = CreateLevelListTable(connection).get_level_list_groups();
    if (!groups.ok())
        return Result<QList<LevelListFile>>::failure(groups.error());
    // An empty value means there is nothing to read, and it gives no files rather than a failure.
    if (!groups.value())
        return QList<LevelListFile>();
    return levelListFiles(*groups.value(), layout);
}

namespace
{
QString listDescription(const LevelListFile &list)
{
    // An empty path is described by the list's name, "ignore_list" as the ignore words, and any
    // other path by the path itself.
    if (list.listPath.isEmpty())
        return QStringLiteral("'%1'").arg(list.listName);
    if (list.listPath == QLatin1String("ignore_list"))
        return QStringLiteral("the ignore words");
    return QStringLiteral("'%1'").arg(list.listPath);
}

} // namespace

Status checkLevelListFileNames(const QList<LevelListFile> &files, Platform platform)
{
    // Example: "Level1" and "level1" clash on Windows and macOS, but not on Linux.
    const bool foldCase = platform == Platform::Windows || platform == Platform::MacOS;
    QHash<QString, qsizetype> seen;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString fileName = files.at(i).listName + QStringLiteral(".txt");
        const QString key = foldCase ? fileName.toCaseFolded() : fileName;
        const auto found = seen.constFind(key);
        // seen keeps the index of the first list with each key, so the error names the earlier
        // list first.
        if (found == seen.constEnd()) {
            seen.insert(key, i);
            continue;
        }
        const LevelListFile &first = files.at(*found);
        return Status::failure(QStringLiteral("the lists %1 and %2 would both be written to %3; "
                                              "nothing was written (rename one of the list files)")
                                   .arg(listDescription(first), listDescription(files.at(i)), fileName));
    }
    return {};
}

Status writeLevelListFiles(const QString &folder, const QList<LevelListFile> &files, Platform platform)
{
    if (Status clash = checkLevelListFileNames(files, platform); !clash.ok())
        return clash;
    const QString end = lineEnd(platform);
    // The files replace their namesakes as one set: a failure leaves the folder as it was.
    OutputSet set(folder);
    if (const Status opened = set.open(); !opened.ok()) {
        // A failed open is reported against the target path of the first file, or against the
        // folder when there are no files.
        const QString first
            = files.isEmpty() ? folder : set.targetPath(files.first().listName + QStringLiteral(".txt"));
        return Status::failure(QStringLiteral("%1: %2").arg(first, opened.error()));
    }
    QStringList names;
    for (const LevelListFile &list : files) {
        const QString name = list.listName + QStringLiteral(".txt");
        QByteArray bytes;
        for (const QString &line : list.lines)
            bytes += (line + end).toUtf8();
        if (const Status written = saveFile(set.stagedPath(name), bytes); !written.ok())
            return Status::failure(QStringLiteral("%1: %2").arg(set.targetPath(name), written.error()));
        names.append(name);
    }
    // Nothing in the folder changes before commit. A failure returned earlier leaves only the
    // staging folder, which is removed along with the set.
    return set.commit(names);
}

} // namespace tallymere
