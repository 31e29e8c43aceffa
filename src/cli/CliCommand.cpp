/*
 * Builds each subcommand's --help text from its CliHelp parts and declared options, and parses the
 * arguments before handing them to execute. run registers -h/--help and every declared option on a
 * QCommandLineParser, then turns each parse failure into a usage error: the prefix, the message, a
 * blank line and the full usage, with status ExitUsage. writtenOption recovers the spelling the
 * user typed, so the message quotes the option as it was written.
 */
#include "CliCommand.h"

namespace tallymere
{

namespace
{
// The argument as the user wrote it for an option name the parser did not know.
QString writtenOption(const QStringList &arguments, const QString &name)
{
    // Returns the first argument whose bare name matches, whole: for the arguments {"-x=3"} and
    // the name "x", "x=3" is cut to "x", which matches, so "-x=3" comes back.
    for (const QString &argument : arguments) {
        // Positional words and the lone "--" that ends the options are never option spellings.
        if (!argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("--"))
            continue;
        QString bare = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        bare = bare.section(QLatin1Char('='), 0, 0);
        if (bare == name)
            return argument;
    }
    // When no argument matches, the long form is the best spelling left.
    return QStringLiteral("--") + name;
}
} // namespace

QString CliCommand::prefix() const
{
    return QStringLiteral("tallymere-cli %1: ").arg(name());
}

QString CliCommand::usage() const
{
    const CliHelp parts = help();
    // The same width as the column, so the later lines of an option's help start where its first
    // line does.
    const QString indent(parts.column, QLatin1Char(' '));
    // The option's label, padded to the column, then its help, each later line indented to it.
    const auto optionLines = [&](const QString &label, const QString &text) -> QString {
        // Two spaces, the label padded to column - 3, then one space put the help at the column:
        // with 27, 2 + 24 + 1 = 27. A longer label is not cut and pushes its help right.
        return QStringLiteral("  ") + label.leftJustified(parts.column - 3) + QLatin1Char(' ')
            + text.split(QLatin1Char('\n')).join(QLatin1Char('\n') + indent) + QLatin1Char('\n');
    };
    const QString head = QStringLiteral("Usage: tallymere-cli %1 ").arg(name());
    // Later synopsis lines are indented by the head's width, so they line up under the first
    // synopsis line.
    QString text = head + parts.synopsis.join(QLatin1Char('\n') + QString(head.size(), QLatin1Char(' ')))
        + QStringLiteral("\n\n") + parts.description + QStringLiteral("\n\nOptions:\n");
    for (const CliOption &option : options())
        text += optionLines(option.label(), option.help);
    // run adds --help itself, so it is listed after every declared option, followed by a blank
    // line.
    text += optionLines(QStringLiteral("-h, --help"), QStringLiteral("Show this help and exit.")) + QLatin1Char('\n');
    if (!parts.notes.isEmpty())
        text += parts.notes + QStringLiteral("\n\n");
    return text + QStringLiteral("Exit status: ") + parts.exitStatus + QLatin1Char('\n');
}

int CliCommand::usageError(QTextStream &err, const QString &text) const
{
    err << prefix() << text << QStringLiteral("\n\n") << usage();
    return ExitUsage;
}

int CliCommand::run(const QStringList &arguments, QTextStream &out, QTextStream &err) const
{
    QCommandLineParser parser;
    // A single-dash word such as "-store" is read as --store, not as a cluster of one-letter
    // options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList { QStringLiteral("h"), QStringLiteral("help") });
    parser.addOption(help);
    for (const CliOption &option : options())
        parser.addOption(QCommandLineOption(option.name, QString(), option.valueName));
    // The parser takes the program name first.
    if (!parser.parse(QStringList { name() } + arguments)) {
        // --help is answered even when other arguments failed to parse.
        if (parser.isSet(help)) {
            out << usage();
            return ExitOk;
        }
        // Only the first unknown name is reported; the wording follows whether the command takes
        // TEXT arguments.
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            const QString what = takesPositionalArguments() ? QStringLiteral("unknown option '%1'")
                                                            : QStringLiteral("unknown argument '%1'");
            return usageError(err, what.arg(writtenOption(arguments, unknown.first())));
        }
        // The parser takes the next argument as a value, so only a last option lacks one.
        if (!arguments.isEmpty() && arguments.last().startsWith(QLatin1Char('-')))
            return usageError(err, QStringLiteral("option %1 needs a value").arg(arguments.last()));
        // Any other failure keeps the parser's own message.
        return usageError(err, parser.errorText());
    }
    if (parser.isSet(help)) {
        out << usage();
        return ExitOk;
    }
    // A command without TEXT arguments rejects the first stray word.
    if (!takesPositionalArguments() && !parser.positionalArguments().isEmpty())
        return usageError(err, QStringLiteral("unknown argument '%1'").arg(parser.positionalArguments().first()));
    // Reached only after a clean parse without --help.
    return execute(parser, out, err);
}

} // namespace tallymere
