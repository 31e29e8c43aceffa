/*
 * Dispatches the tallymere-cli command line. The first argument is either a global option,
 * answered at once, or the name of a registered command, which gets the remaining arguments and
 * both streams. commands() holds one static instance of each command, and usage() builds its help
 * from that same list, so the help and the name search show the same commands in the same order.
 */
#include "Cli.h"

#include "EasierCommand.h"
#include "ExportListsCommand.h"
#include "FamiliesCommand.h"
#include "GoalsCommand.h"
#include "ProfileCommand.h"
#include "ReadinessCommand.h"
#include "StatsCommand.h"
#include "ValidateCommand.h"

#include "config/About.h"
#include "config/GetBaseNames.h"
#include "config/Version.h"

namespace tallymere
{

// Function-local statics are built once, on the first call, and live until exit, so the returned
// pointers stay valid across calls.
QList<const CliCommand *> Cli::commands()
{
    static const ProfileCommand profile;
    static const StatsCommand stats;
    static const ValidateCommand validate;
    static const ExportListsCommand exportLists;
    static const GoalsCommand goals;
    static const EasierCommand easier;
    static const ReadinessCommand readiness;
    static const FamiliesCommand families;
    return { &profile, &stats, &validate, &exportLists, &goals, &easier, &readiness, &families };
}

QString Cli::usage()
{
    QString text = QStringLiteral("Usage: tallymere-cli [--help | --version] COMMAND [OPTIONS]\n\n")
        + About::DESCRIPTION + QStringLiteral("\nThe same engine as the desktop application, without a window.\n\n")
        + QStringLiteral("Options:\n"
                         "  -h, --help         Show this help and exit.\n"
                         "  -v, --version      Show the version and exit.\n"
                         "  --resource-folder  Show the folder of the built-in lists and other resources, and exit.\n");
    // The commands section and its closing hint appear only for a non-empty list. Each name is
    // padded to 13 characters (for example, "stats" gets 8 spaces) so that the summaries line up;
    // longer names are not cut.
    const auto known = commands();
    if (!known.isEmpty()) {
        text += QStringLiteral("\nCommands:\n");
        for (const CliCommand *command : known)
            text += QStringLiteral("  %1  %2\n").arg(command->name().leftJustified(13), command->summary());
        text += QStringLiteral("\nRun 'tallymere-cli COMMAND --help' for the options of a command.\n");
    }
    return text;
}

int Cli::run(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    // With no arguments the help goes to err rather than out, and the exit code is ExitUsage.
    if (arguments.isEmpty()) {
        err << usage();
        return ExitUsage;
    }
    // Only the first argument is checked for global options, so "stats --help" reaches the stats
    // command with "--help".
    const QString first = arguments.first();
    if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
        out << usage();
        return ExitOk;
    }
    if (first == QLatin1String("--version") || first == QLatin1String("-v")) {
        out << About::APP_NAME << ' ' << Version::APP_VERSION << '\n';
        return ExitOk;
    }
    if (first == QLatin1String("--resource-folder")) {
        out << GetBaseNames().get_resource_path() << '\n';
        return ExitOk;
    }
    // The first command whose name matches exactly, case included, gets every argument after its
    // name.
    for (const CliCommand *command : commands()) {
        if (command->name() == first)
            return command->run(arguments.mid(1), out, err);
    }
    // Anything unmatched is reported together with the full usage text on err.
    err << QStringLiteral("tallymere-cli: unknown command or option '%1'\n\n").arg(first) << usage();
    return ExitUsage;
}

} // namespace tallymere
