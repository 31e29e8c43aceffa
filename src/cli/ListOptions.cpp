#include "ListOptions.h"

#include "CliSupport.h"

#include "config/Settings.h"
#include "core/CodePointOrder.h"
#include "core/NaturalSort.h"

#include <algorithm>

namespace
{
// The extension of a path as the lists panel sees it: from the last full stop
// of the last component; none when there is no full stop, when the only one
// starts the name, or when the name ends with it.
QString extensionOf(const QString &path)
{
    const QString name = path.section(QLatin1Char('/'), -1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0 || dot == name.size() - 1)
        return QString();
    return name.mid(dot);
}

} // namespace

QStringList orderLevelListPaths(const QStringList &paths)
{
    QStringList kept;
    for (const QString &path : paths) {
        const QString extension = extensionOf(path);
        if ((extension == QLatin1String(".txt") || extension == QLatin1String(".TXT")) && !kept.contains(path))
            kept.append(path);
    }
    std::sort(kept.begin(), kept.end(), codePointLess);
    return natural_sort(kept);
}

bool ListOptions::take(const QStringList &arguments, qsizetype &index, QString *error)
{
    const QString &argument = arguments.at(index);
    QString value;
    error->clear();
    if (CliSupport::takeValue(arguments, index, QStringLiteral("--list"), &value, error)) {
        if (error->isEmpty())
            lists.append(value);
        return true;
    }
    if (CliSupport::takeValue(arguments, index, QStringLiteral("--ignore-list"), &value, error)) {
        ignoreList = value;
        return true;
    }
    if (CliSupport::takeValue(arguments, index, QStringLiteral("--ignore-word"), &value, error)) {
        if (error->isEmpty())
            ignoreWords.append(value);
        return true;
    }
    if (CliSupport::takeValue(arguments, index, QStringLiteral("--master-list"), &value, error)) {
        masterList = value;
        return true;
    }
    if (CliSupport::takeValue(arguments, index, QStringLiteral("--token-definition"), &value, error)) {
        if (error->isEmpty())
            tokenDefinition = value;
        return true;
    }
    if (CliSupport::takeValue(arguments, index, QStringLiteral("--store"), &value, error)) {
        store = value;
        return true;
    }
    if (argument == QLatin1String("--case-sensitive")) {
        caseSensitive = true;
        index += 1;
        return true;
    }
    return false;
}

QStringList ListOptions::levelLists() const
{
    if (lists.isEmpty())
        return Settings::defaultLevelLists();
    return orderLevelListPaths(lists);
}

QStringList ListOptions::droppedLists() const
{
    const QStringList kept = levelLists();
    QStringList dropped;
    for (const QString &path : lists) {
        if (!kept.contains(path) && !dropped.contains(path))
            dropped.append(path);
    }
    return dropped;
}

void ListOptions::applyToSettings() const
{
    Settings::LEVEL_LISTS = levelLists();
    Settings::MASTER_LIST = masterList;
    Settings::IGNORE_LIST_PATH = ignoreList;
    Settings::IGNORE_LIST_EXTRAS = WordSet(ignoreWords.cbegin(), ignoreWords.cend());
    Settings::IGNORE_CASE = !caseSensitive;
    if (tokenDefinition)
        Settings::TOKEN_DEFINITION = *tokenDefinition;
}

QString ListOptions::helpText()
{
    return QStringLiteral("  --list FILE              A level list (repeatable). Only .txt and .TXT files are\n"
                          "                           taken; duplicates are dropped and the lists are put in\n"
                          "                           natural order, which gives their levels 0, 1, 2 ...\n"
                          "                           Without --list the built-in default lists are used.\n"
                          "  --ignore-list FILE       The ignore list file (.txt, .pdf or .docx), one entry\n"
                          "                           per line. Default: none.\n"
                          "  --ignore-word WORD       An extra ignore word (repeatable).\n"
                          "  --master-list FILE       The master family list. Default: none.\n"
                          "  --case-sensitive         Keep letter case in the lists and the word counts\n"
                          "                           (by default lists and words are lower-cased).\n"
                          "  --token-definition REGEX The regular expression of a token. Default: [\\p{L}]+\n"
                          "  --store FILE             Keep the store at FILE (rebuilt) for inspection; by\n"
                          "                           default a temporary store is used and removed.\n");
}
