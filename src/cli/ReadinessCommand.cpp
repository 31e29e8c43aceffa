#include "ReadinessCommand.h"

#include "CliProgress.h"
#include "CliSession.h"
#include "ListOptions.h"

#include "config/Settings.h"
#include "formats/TableFormats.h"
#include "goals/ComputeReadiness.h"
#include "goals/ReadinessTables.h"
#include "statistics/StatsUpdate.h"

namespace tallymere
{

QString ReadinessCommand::summary() const
{
    return QStringLiteral("Tell at which list each text reaches 95 % and 98 % coverage.");
}

void ReadinessCommand::addOptions(QCommandLineParser &parser) const
{
    ListOptions::addOptions(parser);
    parser.addOption(QCommandLineOption(QStringLiteral("out"), QString(), QStringLiteral("FILE")));
}

QString ReadinessCommand::usage() const
{
    return QStringLiteral(
               "Usage: tallymere-cli readiness [--list FILE]... [--ignore-list FILE] [--ignore-word WORD]...\n"
               "                               [--master-list FILE] [--case-sensitive] [--token-definition REGEX]\n"
               "                               [--store FILE] [--settings FILE] [--out FILE] TEXT...\n\n"
               "Profiles the target texts (the TEXT paths ending in .txt, .docx or .pdf, duplicates\n"
               "merged, in natural order) and writes a tab-separated table, one row per text: its\n"
               "tokens; its cumulative token coverage in percent with lists 1 to j known\n"
               "(coverage_j_%, ignored words counted as known); the first list at which that\n"
               "coverage reaches 95 % and 98 % (its number and name, or \"beyond the lists\"); and\n"
               "two measures of lexical diversity, MTLD (factor threshold 0.72, forward and backward\n"
               "passes averaged) and HD-D (the expected number of types in a random sample of 42\n"
               "tokens; empty for a text of fewer than 42 tokens).\n\n"
               "Options:\n")
        + ListOptions::helpText()
        + QStringLiteral("  --out FILE               Write the table to FILE instead of standard output.\n"
                         "  -h, --help               Show this help and exit.\n\n"
                         "Exit status: 0 on success, 1 when a text or a level list could not be read or the\n"
                         "table could not be written, 2 on a usage error.\n");
}

int ReadinessCommand::execute(const QCommandLineParser &parser, QTextStream &out, QTextStream &err) const
{
    CliSession session(name(), err);
    if (!session.readOptions(parser))
        return ExitFailure;
    if (const QString fault = session.options().tokenDefinitionError(); !fault.isEmpty())
        return usageError(err, fault);
    const QStringList texts = parser.positionalArguments();
    const QString outFile = parser.value(QStringLiteral("out"));
    if (!session.checkOutputs({ outFile }, texts))
        return ExitFailure;
    session.applyOptions();
    const QStringList targets = session.takeTargets(texts);
    StoreConnection *connection = session.openStore();
    if (!connection)
        return ExitFailure;

    // The progress of the profiling is not shown: only the texts that cannot be read.
    CliProgress report(err, prefix(), false);
    const ListReadErrors unreadable = profile_target_texts(*connection, targets, Settings::TOKEN_DEFINITION, &report);
    const Result<Readiness> readiness = compute_readiness(*connection, targets, Settings::IGNORE_CASE);
    if (!readiness.ok()) {
        err << prefix() << readiness.error() << '\n';
        return ExitFailure;
    }
    const QString table = tsvText(readiness_rows(readiness.value()));
    bool written = true;
    if (outFile.isEmpty())
        out << table;
    else
        written = session.writeText(outFile, table);
    return unreadable.isEmpty() && written && !session.listUnreadable() ? ExitOk : ExitFailure;
}

} // namespace tallymere
