#pragma once

#include "CliCommand.h"

namespace tallymere
{

// tallymere-cli goals: profiles the target texts and tells, for each text and
// for the set, the coverage with the known lists, the units to pre-teach to
// reach each coverage goal, and the list at which whole lists reach it.
class GoalsCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("goals"); }
    QString summary() const override;
    QString usage() const override;

protected:
    void addOptions(QCommandLineParser &parser) const override;
    int execute(const QCommandLineParser &parser, QTextStream &out, QTextStream &err) const override;
    bool takesPositionalArguments() const override { return true; }
};

} // namespace tallymere
