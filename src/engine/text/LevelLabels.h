#pragma once

#include <QString>

#include <optional>

namespace tallymere
{

// How a level is named to the user. With n level lists, levels 0 to n-1 are
// the lists (shown counted from 1), n the ignore list and n+1, the largest level
// of the colour table, out of the lists; a word without a level is out of the
// lists too.
namespace LevelLabels
{

enum class Kind { List, Ignored, OutOfLists };

Kind kindOf(std::optional<int> level, int outLevel);

// The list's number counted from 1: "2" for level 1.
QString listNumber(int level);

// The level as the selection statistics show it: "Out of lists", "Ignored" or
// the list's number.
QString selectionLabel(std::optional<int> level, int outLevel);

// The first entry of the text edit's context menu for a selected item:
// Add "item" to ignore list, Word "item" is in the ignore list, or
// Word "item" is in level N.
QString contextMenuEntry(const QString &item, std::optional<int> level, int outLevel);

} // namespace LevelLabels

} // namespace tallymere
