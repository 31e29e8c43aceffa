#pragma once

#include "CliCommand.h"

namespace tallymere
{

// tallymere-cli readiness: profiles the target texts and writes, for each,
// its tokens, its cumulative coverage at each list, the first list that
// reaches 95 % and 98 %, and its MTLD and HD-D.
class ReadinessCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("readiness"); }
    QString summary() const override;
    QString usage() const override;

protected:
    void addOptions(QCommandLineParser &parser) const override;
    int execute(const QCommandLineParser &parser, QTextStream &out, QTextStream &err) const override;
    bool takesPositionalArguments() const override { return true; }
};

} // namespace tallymere
