#pragma once

#include "CliCommand.h"

namespace tallymere
{

// tallymere-cli profile: profiles one text as the file profiler does and writes
// tagged.html, coverage.tsv and words.tsv into the output folder.
class ProfileCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("profile"); }
    QString summary() const override;
    QString usage() const override;

protected:
    void addOptions(QCommandLineParser &parser) const override;
    int execute(const QCommandLineParser &parser, QTextStream &out, QTextStream &err) const override;
    bool takesPositionalArguments() const override { return true; }
};

} // namespace tallymere
