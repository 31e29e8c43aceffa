#pragma once

#include "SessionCommand.h"

namespace tallymere
{

// tallymere-cli readiness: profiles the target texts and writes, for each,
// its tokens, its cumulative coverage at each list, the first list that
// reaches 95 % and 98 %, and its MTLD and HD-D.
class ReadinessCommand : public SessionCommand
{
public:
    QString name() const override { return QStringLiteral("readiness"); }
    CliHelp help() const override;

protected:
    QList<CliOption> options() const override;
    std::unique_ptr<SessionTask> task(const QCommandLineParser &parser) const override;
};

} // namespace tallymere
