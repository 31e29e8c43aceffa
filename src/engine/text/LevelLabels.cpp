/*
 * Names levels to the user. kindOf sorts a level into a list, the ignore list or out of the lists,
 * and both label functions build their text from that kind, using listNumber for lists.
 */
#include "text/LevelLabels.h"

namespace tallymere
{

namespace LevelLabels
{

Kind kindOf(std::optional<int> level, int outLevel)
{
    // Both a missing level and outLevel itself count as out of the lists, so a word with no level
    // reads the same as an out-of-list one.
    if (!level || *level == outLevel)
        return Kind::OutOfLists;
    if (*level == outLevel - 1)
        return Kind::Ignored;
    return Kind::List;
}

QString listNumber(int level)
{
    return QString::number(level + 1);
}

QString selectionLabel(std::optional<int> level, int outLevel)
{
    switch (kindOf(level, outLevel)) {
    case Kind::OutOfLists:
        return QStringLiteral("Out of lists");
    case Kind::Ignored:
        return QStringLiteral("Ignored");
    case Kind::List:
        break;
    }
    // This line is reached only for Kind::List, which kindOf returns only when a level is present,
    // so dereferencing level here is sound.
    return listNumber(*level);
}

QString contextMenuEntry(const QString &item, std::optional<int> level, int outLevel)
{
    switch (kindOf(level, outLevel)) {
    case Kind::OutOfLists:
        return QStringLiteral("Add \"%1\" to ignore list").arg(item);
    case Kind::Ignored:
        return QStringLiteral("Word \"%1\" is in the ignore list").arg(item);
    case Kind::List:
        break;
    }
    return QStringLiteral("Word \"%1\" is in level %2").arg(item, listNumber(*level));
}

} // namespace LevelLabels

} // namespace tallymere
