#pragma once

#include "SessionCommand.h"

namespace tallymere
{

// tallymere-cli goals: profiles the target texts and tells, for each text and
// for the set, the coverage with the known lists, the units to pre-teach to
// reach each coverage goal, and the list at which whole lists reach it.
class GoalsCommand : public SessionCommand
{
public:
    QString name() const override { return QStringLiteral("goals"); }
    CliHelp help() const override;

protected:
    QList<CliOption> options() const override;
    std::unique_ptr<SessionTask> task(const QCommandLineParser &parser) const override;
};

} // namespace tallymere
