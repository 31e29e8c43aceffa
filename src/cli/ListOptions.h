#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The list options shared by the subcommands that load level lists:
// --list FILE (repeatable), --ignore-list FILE, --ignore-word WORD (repeatable),
// --master-list FILE, --case-sensitive, --token-definition REGEX, --store FILE.
struct ListOptions
{
    QStringList lists;        // as given, before ordering
    QString ignoreList;       // empty: none
    QStringList ignoreWords;
    QString masterList;       // empty: none
    bool caseSensitive = false;
    std::optional<QString> tokenDefinition;
    QString store;            // empty: a temporary store

    // Takes the option at arguments[index] (and its value) when it is one of the
    // list options: gives true and moves index past it. Gives false for any
    // other argument. A missing value sets error and gives true.
    bool take(const QStringList &arguments, qsizetype &index, QString *error);

    // The level lists in the order of the coverage panel: only ".txt"/".TXT"
    // paths, duplicates dropped, code-point order and then natural order; the
    // built-in default lists when no --list was given.
    QStringList levelLists() const;
    // The --list paths left out by levelLists (wrong extension); duplicates are not listed.
    QStringList droppedLists() const;

    // Sets LEVEL_LISTS, MASTER_LIST, IGNORE_LIST_PATH, IGNORE_LIST_EXTRAS,
    // IGNORE_CASE and TOKEN_DEFINITION from the options.
    void applyToSettings() const;

    // The lines of --help that document these options.
    static QString helpText();
};

// The panel's order of level-list paths (see ListOptions::levelLists).
QStringList orderLevelListPaths(const QStringList &paths);
