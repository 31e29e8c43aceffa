#pragma once

#include "SessionCommand.h"

namespace tallymere
{

// tallymere-cli profile: profiles one text as the file profiler does and writes
// tagged.html, coverage.tsv and words.tsv into the output folder.
class ProfileCommand : public SessionCommand
{
public:
    QString name() const override { return QStringLiteral("profile"); }
    CliHelp help() const override;

protected:
    QList<CliOption> options() const override;
    std::unique_ptr<SessionTask> task(const QCommandLineParser &parser) const override;
};

} // namespace tallymere
