#include "GoalsCommand.h"

#include "CliProgress.h"
#include "CliSession.h"
#include "CliSupport.h"
#include "ListOptions.h"

#include "config/Settings.h"
#include "core/PathOrder.h"
#include "formats/TableFormats.h"
#include "goals/ComputeCoverageGoals.h"
#include "goals/CoverageCurve.h"
#include "goals/GoalsTables.h"
#include "statistics/StatsUpdate.h"

namespace tallymere
{

QString GoalsCommand::summary() const
{
    return QStringLiteral("Tell which words to pre-teach to reach coverage goals.");
}

void GoalsCommand::addOptions(QCommandLineParser &parser) const
{
    ListOptions::addOptions(parser);
    parser.addOption(QCommandLineOption(QStringLiteral("known"), QString(), QStringLiteral("N")));
    parser.addOption(QCommandLineOption(QStringLiteral("goal"), QString(), QStringLiteral("PERCENT")));
    parser.addOption(QCommandLineOption(QStringLiteral("unit"), QString(), QStringLiteral("UNIT")));
    parser.addOption(QCommandLineOption(QStringLiteral("out"), QString(), QStringLiteral("FILE")));
    parser.addOption(QCommandLineOption(QStringLiteral("curve"), QString(), QStringLiteral("FILE")));
}

QString GoalsCommand::usage() const
{
    return QStringLiteral("Usage: tallymere-cli goals [--list FILE]... [--in-built NAME] [--ignore-list FILE]\n"
                          "                           [--ignore-word WORD]... [--master-list FILE] [--case-sensitive]\n"
                          "                           [--token-definition REGEX]\n"
                          "                           [--store FILE] [--settings FILE] "
                          "--known N [--goal PERCENT]...\n"
                          "                           [--unit types|headwords] [--out FILE] [--curve FILE] TEXT...\n\n"
                          "Profiles the target texts (the TEXT paths ending in .txt, .docx or .pdf, duplicates\n"
                          "merged, in natural order) and, with lists 1 to N known and ignored words counted as\n"
                          "known, tells for each text and for all of them together (TOTAL) the coverage, the\n"
                          "number of units to pre-teach for each goal, and the number of lists at which adding\n"
                          "whole lists reaches it. The units to pre-teach are the unknown ones by descending\n"
                          "frequency, then range across the texts, then code point order.\n\n"
                          "Options:\n")
        + ListOptions::helpText()
        + QStringLiteral("  --known N                Lists 1 to N are known (0: none).\n"
                         "  --goal PERCENT           A coverage goal above 0 and at most 100; may be given\n"
                         "                           more than once (default: 95 and 98).\n"
                         "  --unit types|headwords   Count word forms (default) or families' headwords.\n"
                         "  --out FILE               Write the pre-teach tables to FILE: for each text and then\n"
                         "                           for the set, a line \"text\" TAB path (or TOTAL), the table\n"
                         "                           (tab-separated, header first) and an empty line.\n"
                         "  --curve FILE             Write the coverage curve to FILE as a tab-separated\n"
                         "                           table: a header (text, then the levels 0 to n), then a\n"
                         "                           row per text and one for the set (TOTAL) giving the\n"
                         "                           token coverage in percent with ignored words known\n"
                         "                           (level 0) and with lists 1 to j known (level j).\n"
                         "  -h, --help               Show this help and exit.\n\n"
                         "The summary goes to standard output as a tab-separated table; without --out the\n"
                         "pre-teach tables follow it there.\n\n"
                         "Exit status: 0 on success, 1 when a text or a level list could not be read or an\n"
                         "output could not be written, 2 on a usage error.\n");
}

int GoalsCommand::execute(const QCommandLineParser &parser, QTextStream &out, QTextStream &err) const
{
    CliSession session(name(), err);
    if (!session.readOptions(parser))
        return ExitFailure;
    const ListOptions &lists = session.options();
    if (const QString fault = lists.tokenDefinitionError(); !fault.isEmpty())
        return usageError(err, fault);

    CoverageGoalsRequest request;
    bool ok = false;
    if (!parser.isSet(QStringLiteral("known")))
        return usageError(err, QStringLiteral("--known N is required"));
    request.knownLevels = parser.value(QStringLiteral("known")).toInt(&ok);
    if (!ok || request.knownLevels < 0)
        return usageError(err, QStringLiteral("--known takes a number of lists from 0"));
    if (parser.isSet(QStringLiteral("goal"))) {
        request.goals.clear();
        for (const QString &value : parser.values(QStringLiteral("goal"))) {
            const double goal = value.toDouble(&ok);
            if (!ok || !(goal > 0.0 && goal <= 100.0))
                return usageError(err, QStringLiteral("a goal must be a percentage above 0 and at most 100: ") + value);
            request.goals.append(goal);
        }
    }
    const QString unit = parser.value(QStringLiteral("unit"));
    if (unit == QStringLiteral("headwords"))
        request.unit = GoalUnit::Headwords;
    else if (!unit.isEmpty() && unit != QStringLiteral("types"))
        return usageError(err, QStringLiteral("--unit takes types or headwords"));

    const QStringList texts = parser.positionalArguments();
    const QString outFile = parser.value(QStringLiteral("out"));
    const QString curveFile = parser.value(QStringLiteral("curve"));
    if (!session.checkOutputs({ outFile, curveFile }, texts))
        return ExitFailure;
    session.applyOptions();
    const QStringList targets = session.takeTargets(texts);
    request.targetPaths = targets;

    StoreConnection *connection = session.openStore();
    if (!connection)
        return ExitFailure;

    // The progress of the profiling is not shown: only the texts that cannot be read.
    CliProgress report(err, prefix(), false);
    const ListReadErrors unreadable = profile_target_texts(*connection, targets, Settings::TOKEN_DEFINITION, &report);
    const Result<CoverageGoals> goals = compute_coverage_goals(*connection, request);
    if (!goals.ok()) {
        err << prefix() << goals.error() << '\n';
        return ExitFailure;
    }

    QString tables;
    const auto addBlock = [&](const QString &label, const TextGoals &text) {
        tables
            += QStringLiteral("text\t") + tsvCellText(label) + lineEnd() + tsvText(pre_teach_rows(goals.value(), text));
    };
    for (const TextGoals &text : goals.value().texts)
        addBlock(text.path, text);
    addBlock(goalsSetLabel(), goals.value().set);

    out << tsvText(goals_summary_rows(goals.value()));
    bool written = true;
    if (outFile.isEmpty()) {
        out << tables;
    } else {
        written = session.writeText(outFile, tables);
    }
    if (!curveFile.isEmpty())
        written = session.writeText(curveFile, tsvText(coverage_curve_rows(goals.value()))) && written;
    return unreadable.isEmpty() && written && !session.listUnreadable() ? ExitOk : ExitFailure;
}

} // namespace tallymere
