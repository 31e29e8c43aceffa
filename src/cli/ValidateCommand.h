#pragma once

#include "CliCommand.h"

namespace tallymere
{

// tallymere-cli validate: finds the word forms that stand in more than one
// level list.
class ValidateCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("validate"); }
    CliHelp help() const override;

protected:
    QList<CliOption> options() const override;
    int execute(const QCommandLineParser &parser, QTextStream &out, QTextStream &err) const override;
};

} // namespace tallymere
