#pragma once

#include "CliCommand.h"

// tallymere-cli export-lists: writes every loaded list, the ignore words
// included, to its own file in rows or trees.
class ExportListsCommand
{
public:
    static CliCommand command();
    static int run(const QStringList &arguments, QTextStream &out, QTextStream &err);
    static QString usage();
};
