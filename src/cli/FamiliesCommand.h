#pragma once

#include "CliCommand.h"

namespace tallymere
{

// tallymere-cli families: makes word family lists from plain headword lists.
class FamiliesCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("families"); }
    QString summary() const override;
    QString usage() const override;

protected:
    void addOptions(QCommandLineParser &parser) const override;
    int execute(const QCommandLineParser &parser, QTextStream &out, QTextStream &err) const override;
    bool takesPositionalArguments() const override { return true; }
};

} // namespace tallymere
