#pragma once

#include "CliCommand.h"

// tallymere-cli validate: finds the word forms that stand in more than one
// level list.
class ValidateCommand
{
public:
    static CliCommand command();
    static int run(const QStringList &arguments, QTextStream &out, QTextStream &err);
    static QString usage();
};
