#pragma once

#include "CliCommand.h"

#include <QList>

namespace tallymere
{

class Cli
{
public:
    // The known subcommands, in the order --help lists them.
    static QList<const CliCommand *> commands();

    // Runs tallymere-cli with its arguments (the program name excluded) and gives the exit status.
    static int run(const QStringList &arguments, QTextStream &out, QTextStream &err);

    static QString usage();
};

} // namespace tallymere
