#pragma once

#include "CliCommand.h"

namespace tallymere
{

// tallymere-cli stats: profiles every text of the target list into the store
// and builds the six statistics tables, as "Update Statistics" does; writes the
// tables as tab-separated files, as a workbook, or the coverage table to
// standard output.
class StatsCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("stats"); }
    QString summary() const override;
    QString usage() const override;

protected:
    void addOptions(QCommandLineParser &parser) const override;
    int execute(const QCommandLineParser &parser, QTextStream &out, QTextStream &err) const override;
    bool takesPositionalArguments() const override { return true; }
};

} // namespace tallymere
