#pragma once

#include "SessionCommand.h"

namespace tallymere
{

// tallymere-cli stats: profiles every text of the target list into the store
// and builds the six statistics tables, as "Update Statistics" does; writes the
// tables as tab-separated files, as a workbook, or the coverage table to
// standard output.
class StatsCommand : public SessionCommand
{
public:
    QString name() const override { return QStringLiteral("stats"); }
    CliHelp help() const override;

protected:
    QList<CliOption> options() const override;
    std::unique_ptr<SessionTask> task(const QCommandLineParser &parser) const override;
};

} // namespace tallymere
