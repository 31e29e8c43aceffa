#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

// Exit statuses of the command line tool.
enum CliExit { ExitOk = 0, ExitFailure = 1, ExitUsage = 2 };

// One subcommand of tallymere-cli.
struct CliCommand {
    QString name;
    QString summary;
    // Runs the command with the arguments after its name.
    int (*run)(const QStringList &arguments, QTextStream &out, QTextStream &err);
};
