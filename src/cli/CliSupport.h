#pragma once

#include "ListOptions.h"

#include "lists/ListReadError.h"
#include "store/StoreConnection.h"
#include "store/StoreLock.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <memory>

namespace tallymere
{

// What the subcommands that build a store share.
namespace CliSupport
{

// True when standard error is a terminal (progress is shown only then).
bool stderrIsTerminal();

// Prints a warning with its read errors (path, line feed, error text) to err.
void reportReadErrors(QTextStream &err, const QString &message, const ListReadErrors &errors);

// Opens the store at storePath, or in a new temporary folder when it is empty;
// the commands hand this connection to every operation. A store given by path
// is locked first, for as long as lock lives, so that no other run works on
// it at the same time. Reports a failure on err as "tallymere-cli COMMAND: ...".
std::unique_ptr<StoreConnection> openStore(
    const QString &command, const QString &storePath, QTemporaryDir &tempDir, StoreLock &lock, QTextStream &err);

// Builds the base tables in the start-up order: level colours, file registry
// (from TARGET_FILES_PATHS), ignore word set and level lists, empty profile.
// Prints the read errors as warnings and a store error as "tallymere-cli COMMAND: ...".
// listUnreadable tells whether a level list or the ignore list could not be
// read; the tables are built from the others all the same.
bool buildBaseTables(const QString &command, StoreConnection &connection, QTextStream &err, bool &listUnreadable);

// Checks that IGNORE_LIST_PATH names a document the ignore list can be read
// from (a .txt, .docx or .pdf file, not a folder); otherwise prints the
// ignore list warning, clears IGNORE_LIST_PATH and gives false. A file that
// is missing or cannot be read is reported when the lists are built.
bool checkIgnoreListPath(QTextStream &err);

// Resets the settings and applies the list options to them; reports the --list
// paths left out; sets the level colours of the highlight mode.
void applyListOptions(const QString &command, const ListOptions &options, bool listHighlight, QTextStream &err);

// openStore on the --store path, then checkIgnoreListPath and
// buildBaseTables; null on failure (reported). The commands go on when a
// level list or the ignore list is unreadable, and end with exit status 1.
std::unique_ptr<StoreConnection> openBuiltStore(const QString &command, const ListOptions &options,
    QTemporaryDir &tempDir, StoreLock &lock, QTextStream &err, bool &listUnreadable);

// Every file the options name that a command reads or works on: the level
// lists (the built-in ones when none is given), the ignore list, the master
// list, the settings file and the store; empty paths left out.
QStringList optionInputs(const ListOptions &options);

// Fails, reporting "tallymere-cli COMMAND: ..." on err, when an output path
// names the same file as an input (see isSameFile); nothing is then written.
bool checkOutputsAgainstInputs(
    const QString &command, const QStringList &outputs, const QStringList &inputs, QTextStream &err);

// The target texts of the TEXT arguments: later spellings of a text given
// before merged into the first (reported on err when spelled otherwise),
// arguments that are not target texts reported as skipped, the rest ordered
// as the target list orders them.
QStringList targetTexts(const QString &command, const QStringList &arguments, QTextStream &err);

// Writes text to a file as UTF-8 without a byte-order mark, replacing it whole.
Status writeText(const QString &path, const QString &text);

} // namespace CliSupport

} // namespace tallymere
