#pragma once

#include "lists/ListReadError.h"
#include "store/StoreConnection.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <memory>

// What the subcommands that build a store share.
namespace CliSupport
{

// True when standard error is a terminal (progress is shown only then).
bool stderrIsTerminal();

// Prints a warning with its read errors (path, line feed, error text) to err.
void reportReadErrors(QTextStream &err, const QString &message, const ListReadErrors &errors);

// Opens the store at storePath, or in a new temporary folder when it is empty,
// and sets DB_PATH. Reports a failure on err as "tallymere-cli COMMAND: ...".
std::unique_ptr<StoreConnection> openStore(
    const QString &command, const QString &storePath, QTemporaryDir &tempDir, QTextStream &err);

// Builds the base tables in the start-up order: level colours, file registry
// (from TARGET_FILES_PATHS), ignore word set and level lists, empty profile.
bool buildBaseTables(const QString &command, StoreConnection &connection, QTextStream &err);

// Takes "--name VALUE" or "--name=VALUE" at arguments[index]; gives false when
// the argument is another one. A missing value sets error.
bool takeValue(const QStringList &arguments, qsizetype &index, const QString &name, QString *value, QString *error);

// Writes text to a file as UTF-8 without a byte-order mark, replacing it whole.
Status writeText(const QString &path, const QString &text);

} // namespace CliSupport
