/*
 * Finds the built-in list sets under the resource folder and resolves a short name or a folder
 * name to a set's ordered list paths. It also gives fixed colours for the set that has them;
 * levelColors first checks that the given paths are exactly a whole set, position by position.
 */
#include "config/InBuiltLists.h"

#include "config/GetBaseNames.h"
#include "core/PathOrder.h"

#include <QDir>
#include <QFileInfo>

namespace tallymere
{

QString InBuiltLists::setsFolder()
{
    return GetBaseNames().get_resource_path(QStringLiteral("lists/ref_lists"));
}

QStringList InBuiltLists::setNames()
{
    QStringList names;
    for (const QString &path :
        orderPaths(QDir(setsFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))) {
        if (!path.startsWith(QLatin1Char('.')))
            names.append(path);
    }
    return names;
}

namespace
{

QString folderNameOf(const QString &name)
{
    for (const auto &[shortName, folder] : InBuiltLists::shortNames()) {
        if (name == shortName)
            return folder;
    }
    // A name that is not a short name is taken as a folder name unchanged.
    return name;
}

QString samePathKey(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // Resolves links where the file exists and uses a cleaned absolute path otherwise, so two
    // spellings of one file compare equal.
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

} // namespace

QList<QPair<QString, QString>> InBuiltLists::shortNames()
{
    return {
        { QStringLiteral("cefr"), QStringLiteral("cefrj_1.5_and_octanove_1.0") },
        { QStringLiteral("gsl"), QStringLiteral("gsl_and_awl_1.0.0") },
        { QStringLiteral("ngsl"), QStringLiteral("ngsl_1.01") },
    };
}

Result<QStringList> InBuiltLists::levelLists(const QString &name)
{
    const QString folderName = folderNameOf(name);
    const QStringList names = setNames();
    if (!names.contains(folderName)) {
        QStringList known = names;
        // The error lists the folder names, then each short name whose folder is present.
        for (const auto &[shortName, folder] : shortNames()) {
            if (names.contains(folder))
                known.append(shortName);
        }
        return Result<QStringList>::failure(
            QStringLiteral("no built-in list set '%1' (there are: %2)").arg(name, known.join(QStringLiteral(", "))));
    }
    const QDir folder(QDir(setsFolder()).filePath(folderName));
    QStringList paths;
    for (const QString &file : folder.entryList(QDir::Files))
        paths.append(QDir::fromNativeSeparators(folder.filePath(file)));
    // The paths are ordered for the panel; a set left with no path fails rather than giving an
    // empty list.
    paths = orderLevelListPaths(paths);
    if (paths.isEmpty())
        return Result<QStringList>::failure(QStringLiteral("the built-in list set '%1' holds no list").arg(name));
    return paths;
}

QStringList InBuiltLists::setColors(const QString &name)
{
    // The CEFR levels run from teal through blue and violet to a dark plum,
    // each darker than the one before; each reads at least 4.5:1 on white,
    // and none is taken for the green, orange or red of the ignored,
    // off-list and unticked rows.
    if (folderNameOf(name) == QStringLiteral("cefrj_1.5_and_octanove_1.0")) {
        return { QStringLiteral("#0b7a8a"), QStringLiteral("#1864ab"), QStringLiteral("#3f4fc0"),
            QStringLiteral("#6a3bb5"), QStringLiteral("#7a2488"), QStringLiteral("#5a1a5e") };
    }
    return {};
}

QStringList InBuiltLists::levelColors(const QStringList &listPaths)
{
    if (listPaths.isEmpty())
        return {};
    // The set is taken from the folder that holds the first path; the checks below reject any
    // selection that is not exactly that set.
    const QString folder = QFileInfo(samePathKey(listPaths.first())).dir().dirName();
    const QStringList colors = setColors(folder);
    // The cheap count check comes first: a set without colours gives an empty list, which cannot
    // match a non-empty path count.
    if (colors.size() != listPaths.size())
        return {};
    const Result<QStringList> set = levelLists(folder);
    if (!set.ok() || set.value().size() != listPaths.size())
        return {};
    for (qsizetype i = 0; i < listPaths.size(); ++i) {
        if (samePathKey(listPaths.at(i)) != samePathKey(set.value().at(i)))
            return {};
    }
    return colors;
}

} // namespace tallymere
