#pragma once

#include "ListOptions.h"

#include "lists/ListReadError.h"
#include "store/StoreConnection.h"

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
// the commands hand this connection to every operation. Reports a failure on err as "tallymere-cli COMMAND: ...".
std::unique_ptr<StoreConnection> openStore(
    const QString &command, const QString &storePath, QTemporaryDir &tempDir, QTextStream &err);

// Builds the base tables in the start-up order: level colours, file registry
// (from TARGET_FILES_PATHS), ignore word set and level lists, empty profile.
// Prints the read errors as warnings and a store error as "tallymere-cli COMMAND: ...".
// levelListUnreadable tells whether a level list could not be read; the
// tables are built from the others all the same.
bool buildBaseTables(const QString &command, StoreConnection &connection, QTextStream &err, bool &levelListUnreadable);

// Resets the settings and applies the list options to them; reports the --list
// paths left out; sets the level colours of the highlight mode.
void applyListOptions(const QString &command, const ListOptions &options, bool listHighlight, QTextStream &err);

// openStore on the --store path, then buildBaseTables; null on failure (reported).
// The commands go on when a level list is unreadable, and end with exit status 1.
std::unique_ptr<StoreConnection> openBuiltStore(const QString &command, const ListOptions &options,
    QTemporaryDir &tempDir, QTextStream &err, bool &levelListUnreadable);

// Writes text to a file as UTF-8 without a byte-order mark, replacing it whole.
Status writeText(const QString &path, const QString &text);

} // namespace CliSupport

} // namespace tallymere
