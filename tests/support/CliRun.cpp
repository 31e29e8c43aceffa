/*
 * Runs the command-line entry point inside the test process and hands back its output, error text
 * and exit status.
 */
#include "CliRun.h"

#include "Cli.h"

#include <QTextStream>

namespace CliRun
{
int run(const QStringList &arguments, QString *out, QString *err)
{
    QTextStream outStream(out);
    QTextStream errStream(err);
    const int status = tallymere::Cli::run(arguments, outStream, errStream);
    // Flushing before returning moves any text still buffered in the streams into out and err.
    outStream.flush();
    errStream.flush();
    return status;
}
} // namespace CliRun
