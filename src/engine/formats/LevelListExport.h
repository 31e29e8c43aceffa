#pragma once

#include "core/Platform.h"
#include "core/Result.h"
#include "store/StoreConnection.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tallymere
{

// The lines of one exported level list file.
struct LevelListFile {
    qint64 listId = 0;
    QString listName; // the file is written as listName + ".txt"
    QStringList lines;
    QString listPath; // the list file read; "ignore_list" for the ignore words
};

// The two layouts of the level list export.
enum class LevelListLayout {
    Rows, // the headword, a tab, then the family's forms joined by tabs
    Trees // the headword; then, for two or more forms, a tab and each form on a line
};

// "rows" or "trees"; absent for any other name.
std::optional<LevelListLayout> levelListLayout(const QString &name);

// Builds the files from the grouped level list table (rows with list_id,
// list_name, headword and members joined by tabs, ordered by list and then
// headword), one file per list in the order the lists first occur.
QList<LevelListFile> levelListFiles(const Rows &groups, LevelListLayout layout);

// Reads the grouped level list table of the store and builds the files; no
// rows give no files.
Result<QList<LevelListFile>> readLevelListFiles(StoreConnection &connection, LevelListLayout layout);

// Fails, naming both lists, when two of them would be written to the same file
// name: compared as they are on Linux and other systems, without case on
// Windows and macOS, whose file names ignore it.
Status checkLevelListFileNames(const QList<LevelListFile> &files, Platform platform = currentPlatform());

// Writes each file into the folder (which must exist), replacing a file of the
// same name: UTF-8 without a byte-order mark, the lines joined by the
// platform's line end with one after the last. The files replace their
// namesakes as one set (OutputSet): on any failure the folder keeps what it
// held. The error names the file and gives the system's message. Lists that
// checkLevelListFileNames refuses are refused before anything is written.
Status writeLevelListFiles(
    const QString &folder, const QList<LevelListFile> &files, Platform platform = currentPlatform());

} // namespace tallymere
