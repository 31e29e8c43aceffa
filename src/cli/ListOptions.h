#pragma once

#include "CliOption.h"

#include <QCommandLineParser>
#include <QFlags>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tallymere
{

// The option sets shared by the subcommands that load level lists:
// --list FILE (repeatable), --in-built NAME, --ignore-list FILE, --ignore-word WORD (repeatable),
// --master-list FILE, --case-sensitive, --token-definition REGEX, --store FILE
// with --break-lock, --settings FILE.
struct ListOptions {
    enum Set {
        Lists = 0x01, // --list, --in-built
        Ignore = 0x02, // --ignore-list, --ignore-word
        Master = 0x04, // --master-list
        Case = 0x08, // --case-sensitive
        TokenDefinition = 0x10, // --token-definition
        Store = 0x20, // --store, --break-lock
        SettingsFile = 0x40, // --settings
        All = 0x7f,
    };
    Q_DECLARE_FLAGS(Sets, Set)

    QStringList lists; // as given, before ordering; a --in-built set's after them
    QString inBuiltError; // the usage error of a --in-built set that cannot be found
    QString ignoreList; // empty: none
    QStringList ignoreWords;
    QString masterList; // empty: none
    bool caseSensitive = false;
    std::optional<QString> tokenDefinition;
    QString store; // empty: a temporary store
    // Take the store's lock over when it names a process of another computer.
    bool breakLock = false;
    QString settingsFile; // empty: none
    // Whether lists came from a settings file, where an empty list means no level list.
    bool listsFromSettings = false;
    // Whether the token definition came from a settings file.
    bool tokenDefinitionFromSettings = false;

    // The options of the sets with their help, in the order --help lists them.
    static QList<CliOption> declared(Sets sets = All);
    // The options of the sets as parsed (the last value of a single-valued option).
    static ListOptions read(const QCommandLineParser &parser, Sets sets = All);

    // Takes the lists, the ignore list and extra ignore words, the master list,
    // the case setting and the token definition of the --settings file where
    // the matching option was not given; the file's values start from the
    // defaults of the configuration, as an import in the window does. Returns
    // the error text of a file that cannot be loaded, empty on success.
    QString loadSettingsFile();

    // The level lists in the order of the coverage panel: only ".txt"/".TXT"
    // paths, duplicates dropped, natural order with code-point ties; the
    // built-in default lists when no --list was given.
    QStringList levelLists() const;
    // The --list paths left out by levelLists (wrong extension); duplicates are not listed.
    QStringList droppedLists() const;

    // The usage error of a --token-definition the expression engine rejects
    // ("--token-definition: <fault> at offset N", or "--settings: token definition: ..."
    // for one taken from the settings file); empty when it is valid or not given.
    QString tokenDefinitionError() const;

    // Sets LEVEL_LISTS, MASTER_LIST, IGNORE_LIST_PATH, IGNORE_LIST_EXTRAS,
    // IGNORE_CASE and TOKEN_DEFINITION from the options.
    void applyToSettings() const;

private:
    Sets m_given; // the single-valued and flag options given on the command line
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ListOptions::Sets)

} // namespace tallymere
