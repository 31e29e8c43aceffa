#pragma once

#include "CliCommand.h"

namespace tallymere
{

// tallymere-cli families: makes word family lists from plain headword lists.
class FamiliesCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("families"); }
    CliHelp help() const override;

protected:
    QList<CliOption> options() const override;
    int execute(const QCommandLineParser &parser, QTextStream &out, QTextStream &err) const override;
    bool takesPositionalArguments() const override { return true; }
};

} // namespace tallymere
