#pragma once

#include <QString>

namespace tallymere
{

// How many times each of the window's costly rebuilds has run in this
// process: the level colour table, the level list table, the empty profile
// table, the file registry, the ignore word set and the six statistics
// tables. A change of set-up should rebuild each at most once; the tests of
// the window read these counts to hold it to that.
namespace RebuildCounter
{

enum class Rebuild { LevelColors, LevelLists, Profile, FileRegistry, IgnoreSet, Statistics };

void add(Rebuild rebuild);
int count(Rebuild rebuild);
// Sets every count to zero.
void reset();
// "level colours 1, level lists 1, ..." for a test's failure message.
QString summary();

} // namespace RebuildCounter

} // namespace tallymere
