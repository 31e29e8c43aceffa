#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace tallymere
{

// Exit statuses of the command line tool.
enum CliExit { ExitOk = 0, ExitFailure = 1, ExitUsage = 2 };

// One subcommand of tallymere-cli. run parses the arguments after the
// command's name with the options the command declares, answers --help, reports
// usage errors as "tallymere-cli NAME: ..." followed by the usage (status 2) and
// hands the parsed options to execute.
class CliCommand
{
public:
    virtual ~CliCommand() = default;

    virtual QString name() const = 0;
    // The line of the tool's --help.
    virtual QString summary() const = 0;
    virtual QString usage() const = 0;

    int run(const QStringList &arguments, QTextStream &out, QTextStream &err) const;

protected:
    virtual void addOptions(QCommandLineParser &parser) const = 0;
    virtual int execute(const QCommandLineParser &parser, QTextStream &out, QTextStream &err) const = 0;
    // Whether TEXT arguments are taken; otherwise each one is a usage error.
    virtual bool takesPositionalArguments() const { return false; }

    // "tallymere-cli NAME: "
    QString prefix() const;
    int usageError(QTextStream &err, const QString &text) const;
};

} // namespace tallymere
