#pragma once

#include <QString>
#include <QStringList>

namespace CliRun
{
// Runs tallymere-cli in this process with the arguments (the command first);
// what it writes to standard output and standard error lands in out and err.
// Gives the exit status.
int run(const QStringList &arguments, QString *out, QString *err);
} // namespace CliRun
