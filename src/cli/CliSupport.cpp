/*
 * Holds small stream and file helpers shared by the subcommands: a terminal test on standard
 * error, a warning followed by one line per read error, and a UTF-8 file write through saveFile.
 */
#include "CliSupport.h"

#include "core/FileSaving.h"

#include <cstdio>

#ifdef Q_OS_WIN
#include <io.h>
// The platform's own names for isatty and fileno.
#define TALLYMERE_ISATTY _isatty
#define TALLYMERE_FILENO _fileno
#else
#include <unistd.h>
#define TALLYMERE_ISATTY isatty
#define TALLYMERE_FILENO fileno
#endif

namespace tallymere
{

namespace CliSupport
{

bool stderrIsTerminal()
{
    return TALLYMERE_ISATTY(TALLYMERE_FILENO(stderr)) != 0;
}

void reportReadErrors(QTextStream &err, const QString &message, const ListReadErrors &errors)
{
    // With no errors, not even the warning line is written.
    if (errors.isEmpty())
        return;
    err << QStringLiteral("Warning: ") << message << '\n';
    for (const ListReadError &error : errors)
        err << error.reportText() << '\n';
}

Status writeText(const QString &path, const QString &text)
{
    return saveFile(path, text.toUtf8());
}

} // namespace CliSupport

} // namespace tallymere
