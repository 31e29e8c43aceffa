/*
 * Filters paths by extension and orders them, so that every list gets the same result from the
 * same paths. orderPaths first sorts by code point and removes exact duplicates, then applies the
 * stable natural sort, so paths tied in natural order stay in code-point order. Each extension
 * list holds every extension in both lower and upper case.
 */
#include "core/PathOrder.h"

#include "core/CodePointOrder.h"
#include "core/NaturalSort.h"

#include <algorithm>

namespace tallymere
{

QString pathExtension(const QString &path)
{
    // lastIndexOf returns -1 when there is no slash, so the whole path becomes the name.
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot at index 0 is a name such as ".txt", which has no extension. For example, "a/b.tar.gz"
    // gives ".gz".
    if (dot <= 0 || dot == name.size() - 1)
        return QString();
    return name.mid(dot);
}

QStringList extensionsInBothCases(const QStringList &extensions)
{
    QStringList all;
    for (const QString &extension : extensions)
        all << extension << extension.toUpper();
    // std::unique removes only adjacent duplicates, so the list is sorted first. For ".txt" the
    // result is ".TXT", ".txt".
    std::sort(all.begin(), all.end(), codePointLess);
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

QStringList pathsWithExtension(const QStringList &paths, const QStringList &extensions)
{
    QStringList kept;
    for (const QString &path : paths) {
        const QString extension = pathExtension(path);
        // The comparison ignores case, so mixed forms such as ".Txt" pass even though the list
        // holds only the two plain cases.
        if (!extension.isEmpty() && extensions.contains(extension, Qt::CaseInsensitive))
            kept.append(path);
    }
    return kept;
}

QStringList orderPaths(const QStringList &paths)
{
    QStringList sorted = paths;
    std::sort(sorted.begin(), sorted.end(), codePointLess);
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    // natural_sort is stable: equal keys keep the code-point order above.
    return natural_sort(sorted);
}

QStringList targetFileExtensions()
{
    return extensionsInBothCases({ QStringLiteral(".txt"), QStringLiteral(".docx"), QStringLiteral(".pdf") });
}

QStringList levelListExtensions()
{
    return extensionsInBothCases({ QStringLiteral(".txt") });
}

QStringList orderTargetPaths(const QStringList &paths)
{
    return orderPaths(pathsWithExtension(paths, targetFileExtensions()));
}

QStringList orderLevelListPaths(const QStringList &paths)
{
    return orderPaths(pathsWithExtension(paths, levelListExtensions()));
}

} // namespace tallymere
