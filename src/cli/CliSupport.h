#pragma once

#include "core/Result.h"
#include "lists/ListReadError.h"

#include <QString>
#include <QTextStream>

namespace tallymere
{

// What the subcommands share about their streams and files.
namespace CliSupport
{

// True when standard error is a terminal (progress is shown only then).
bool stderrIsTerminal();

// Prints a warning with its read errors (path, line feed, error text) to err.
void reportReadErrors(QTextStream &err, const QString &message, const ListReadErrors &errors);

// Writes text to a file as UTF-8 without a byte-order mark, replacing it whole.
Status writeText(const QString &path, const QString &text);

} // namespace CliSupport

} // namespace tallymere
