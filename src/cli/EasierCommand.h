#pragma once

#include "CliCommand.h"

namespace tallymere
{

// tallymere-cli easier: profiles the target texts and lists every type above
// the known lists with the simpler words the lexical database gives for it.
class EasierCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("easier"); }
    QString summary() const override;
    QString usage() const override;

protected:
    void addOptions(QCommandLineParser &parser) const override;
    int execute(const QCommandLineParser &parser, QTextStream &out, QTextStream &err) const override;
    bool takesPositionalArguments() const override { return true; }
};

} // namespace tallymere
