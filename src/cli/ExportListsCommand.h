#pragma once

#include "SessionCommand.h"

namespace tallymere
{

// tallymere-cli export-lists: writes every loaded list, the ignore words
// included, to its own file in rows or trees.
class ExportListsCommand : public SessionCommand
{
public:
    QString name() const override { return QStringLiteral("export-lists"); }
    CliHelp help() const override;

protected:
    QList<CliOption> options() const override;
    std::unique_ptr<SessionTask> task(const QCommandLineParser &parser) const override;
    bool takesPositionalArguments() const override { return false; }
};

} // namespace tallymere
