#include "config/InBuiltLists.h"

#include "config/GetBaseNames.h"
#include "core/PathOrder.h"

#include <QDir>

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
    QString folderName = name;
    for (const auto &[shortName, folder] : shortNames()) {
        if (name == shortName)
            folderName = folder;
    }
    const QStringList names = setNames();
    if (!names.contains(folderName)) {
        QStringList known = names;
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
    paths = orderLevelListPaths(paths);
    if (paths.isEmpty())
        return Result<QStringList>::failure(QStringLiteral("the built-in list set '%1' holds no list").arg(name));
    return paths;
}

} // namespace tallymere
