#pragma once

#include "CliOption.h"

#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace tallymere
{

// Exit statuses of the command line tool.
enum CliExit { ExitOk = 0, ExitFailure = 1, ExitUsage = 2 };

// The parts of a command's --help, put together as
//   Usage: tallymere-cli NAME <synopsis>
//
//   <description>
//
//   Options:
//     <each declared option, its help from the column>
//     -h, --help ...
//
//   <notes, when there are any>
//
//   Exit status: <exitStatus>
struct CliHelp {
    // The command's line in the tool's --help.
    QString summary {};
    // The usage line after "Usage: tallymere-cli NAME ": one entry per line,
    // the lines after the first indented under the first.
    QStringList synopsis {};
    // What the command does, in paragraphs; no line feed at the end.
    QString description {};
    // Paragraphs after the options; empty: none.
    QString notes {};
    // What follows "Exit status: "; no line feed at the end.
    QString exitStatus {};
    // The column at which the options' help begins.
    int column = 27;
};

// One subcommand of tallymere-cli. run parses the arguments after the
// command's name with the options the command declares, answers --help, reports
// usage errors as "tallymere-cli NAME: ..." followed by the usage (status 2) and
// hands the parsed options to execute.
class CliCommand
{
public:
    virtual ~CliCommand() = default;

    virtual QString name() const = 0;
    virtual CliHelp help() const = 0;
    // The command's line in the tool's --help.
    QString summary() const { return help().summary; }
    // The command's --help.
    QString usage() const;
    // "tallymere-cli NAME: ", which begins every message of the command.
    QString prefix() const;

    int run(const QStringList &arguments, QTextStream &out, QTextStream &err) const;

protected:
    // The options, in the order --help lists them.
    virtual QList<CliOption> options() const = 0;
    // Whether TEXT arguments are taken; otherwise each one is a usage error.
    virtual bool takesPositionalArguments() const { return false; }

    virtual int execute(const QCommandLineParser &parser, QTextStream &out, QTextStream &err) const = 0;

    // Writes "tallymere-cli NAME: TEXT" and the usage to err; gives ExitUsage.
    int usageError(QTextStream &err, const QString &text) const;
};

} // namespace tallymere
