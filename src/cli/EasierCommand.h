#pragma once

#include "SessionCommand.h"

namespace tallymere
{

// tallymere-cli easier: profiles the target texts and lists every type above
// the known lists with the simpler words the lexical database gives for it.
class EasierCommand : public SessionCommand
{
public:
    QString name() const override { return QStringLiteral("easier"); }
    CliHelp help() const override;

protected:
    QList<CliOption> options() const override;
    std::unique_ptr<SessionTask> task(const QCommandLineParser &parser) const override;
};

} // namespace tallymere
