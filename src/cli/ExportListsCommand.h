#pragma once

#include "CliCommand.h"

namespace tallymere
{

// tallymere-cli export-lists: writes every loaded list, the ignore words
// included, to its own file in rows or trees.
class ExportListsCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("export-lists"); }
    QString summary() const override;
    QString usage() const override;

protected:
    void addOptions(QCommandLineParser &parser) const override;
    int execute(const QCommandLineParser &parser, QTextStream &out, QTextStream &err) const override;
};

} // namespace tallymere
