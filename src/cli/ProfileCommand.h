#pragma once

#include "CliCommand.h"

// tallymere-cli profile: profiles one text as the file profiler does and writes
// tagged.html, coverage.tsv and words.tsv into the output folder.
class ProfileCommand
{
public:
    static CliCommand command();
    static int run(const QStringList &arguments, QTextStream &out, QTextStream &err);
    static QString usage();
};
