#pragma once

#include "config/ConfigField.h"

// Each value with the expression of its default; the paths resolve through a
// new GetBaseNames each time the defaults are restored.
#define TALLYMERE_SETTINGS_VALUES(X)                                                                                   \
    X(QString, DB_PATH, GetBaseNames().get_writable_path(QStringLiteral("database.db")))                               \
    X(QString, TOKEN_DEFINITION, QStringLiteral("[\\p{L}]+"))                                                          \
    X(bool, IGNORE_CASE, true)                                                                                         \
    X(QString, TARGET_FILES_FOLDER, QString())                                                                         \
    X(QStringList, TARGET_FILES_PATHS, QStringList())                                                                  \
    X(QString, LEVEL_LISTS_FOLDER, GetBaseNames().get_resource_path(Settings::defaultListSet()))                       \
    X(QStringList, LEVEL_LISTS, Settings::defaultLevelLists())                                                         \
    X(QString, MASTER_LIST, GetBaseNames().get_writable_path(QStringLiteral("lists/master_list.txt")))                 \
    X(QString, IGNORE_LIST_PATH, GetBaseNames().get_writable_path(QStringLiteral("lists/ignore_list.txt")))            \
    X(WordSet, IGNORE_LIST_EXTRAS, WordSet())                                                                          \
    X(WordSet, IGNORE_LIST, WordSet())                                                                                 \
    X(bool, SHOW_LEVELS, false)                                                                                        \
    X(int, DEFAULT_TAB, 0)                                                                                             \
    X(int, DEFAULT_SETTING_ROW, 0)                                                                                     \
    X(QString, NATION_FORMAT, QStringLiteral("auto"))                                                                  \
    X(QString, WORDNET_FOLDER, QStringLiteral("/usr/share/wordnet"))                                                   \
    X(LevelColorPairs, level_color_pairs,                                                                              \
        (LevelColorPairs {                                                                                             \
            { 0, QStringLiteral("red") }, { 1, QStringLiteral("blue") }, { 2, QStringLiteral("green") } }))

#define TALLYMERE_SETTINGS_DECLARE(Type, Name, Default) static inline Type Name {};

namespace tallymere
{

// The profiling and file settings. Every value starts empty; the program calls
// reset_to_defaults once at start, before any other code reads them.
class Settings
{
public:
    TALLYMERE_SETTINGS_VALUES(TALLYMERE_SETTINGS_DECLARE)

    // Assigns every value its default. About, Version and Updates keep theirs.
    static void reset_to_defaults();

    static QList<ConfigField> fields();

    // The built-in set of level lists loaded by default, relative to the resource folder.
    static QString defaultListSet();
    static QStringList defaultLevelLists();
};

} // namespace tallymere
