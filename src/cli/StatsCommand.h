#pragma once

#include "CliCommand.h"

// tallymere-cli stats: profiles every text of the target list into the store
// and builds the six statistics tables, as "Update Statistics" does; writes the
// tables as tab-separated files, as a workbook, or the coverage table to
// standard output.
class StatsCommand
{
public:
    static CliCommand command();
    static int run(const QStringList &arguments, QTextStream &out, QTextStream &err);
    static QString usage();
};

// The target list of the given paths: those whose extension is .txt, .docx or
// .pdf (or the same in upper case), duplicates merged, in natural order with
// equal keys in code-point order.
QStringList orderTargetPaths(const QStringList &paths);
