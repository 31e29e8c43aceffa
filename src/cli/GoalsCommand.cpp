/*
 * Implements the goals subcommand through a session task whose hooks run in stages. optionFault
 * turns --known, --goal and --unit into a coverage-goals request. prepare checks the --out and
 * --curve paths against the texts. work profiles the targets into the store, computes the goals,
 * prints the summary to standard output, and sends the pre-teach tables there or to --out, with
 * the curve to --curve.
 */
#include "GoalsCommand.h"

#include "CliProgress.h"
#include "CliSession.h"
#include "ListOptions.h"

#include "config/Settings.h"
#include "formats/TableFormats.h"
#include "goals/ComputeCoverageGoals.h"
#include "goals/CoverageCurve.h"
#include "goals/GoalsTables.h"
#include "statistics/StatsUpdate.h"

namespace tallymere
{

namespace
{

class GoalsTask final : public SessionTask
{
public:
    using SessionTask::SessionTask;

    // Returns a usage message for the first bad option, empty when all pass; fields of m_request
    // are filled as each option is accepted.
    QString optionFault() override
    {
        bool ok = false;
        // --known has no default: its absence is a usage fault, and a value that is not an integer
        // or is negative, such as -1 or 2.5, is refused.
        if (!parser().isSet(QStringLiteral("known")))
            return QStringLiteral("--known N is required");
        m_request.knownLevels = parser().value(QStringLiteral("known")).toInt(&ok);
        if (!ok || m_request.knownLevels < 0)
            return QStringLiteral("--known takes a number of lists from 0");
        if (parser().isSet(QStringLiteral("goal"))) {
            // The request's goals are replaced only when --goal is given, so repeated values such
            // as 90 and 98 become exactly the goals, in that order.
            m_request.goals.clear();
            for (const QString &value : parser().values(QStringLiteral("goal"))) {
                const double goal = value.toDouble(&ok);
                // Written negated so that NaN, which fails both comparisons, is refused too: 0 and
                // 100.5 fail, 100 passes.
                if (!ok || !(goal > 0.0 && goal <= 100.0))
                    return QStringLiteral("a goal must be a percentage above 0 and at most 100: ") + value;
                m_request.goals.append(goal);
            }
        }
        const QString unit = parser().value(QStringLiteral("unit"));
        // An empty --unit or types keeps the request's unit; only headwords changes it.
        if (unit == QStringLiteral("headwords"))
            m_request.unit = GoalUnit::Headwords;
        else if (!unit.isEmpty() && unit != QStringLiteral("types"))
            return QStringLiteral("--unit takes types or headwords");
        return {};
    }

    int prepare(CliSession &session) override
    {
        // Both output paths are checked against the TEXT arguments before any profiling starts.
        return session.checkOutputs({ outFile(), curveFile() }, parser().positionalArguments()) ? ExitOk : ExitFailure;
    }

    int work(CliSession &session, StoreConnection &store, QTextStream &out) override
    {
        QTextStream &err = session.err();
        // The session's targets go into the request so the goals are computed over the same texts
        // profiled just below.
        m_request.targetPaths = session.targets();
        // The progress of the profiling is not shown: only the texts that cannot be read.
        CliProgress report(err, session.prefix(), false);
        // Unreadable texts do not stop the run here; they are kept to give status 1 at the end,
        // while the goals and tables are still produced.
        const ListReadErrors unreadable
            = profile_target_texts(store, session.targets(), Settings::TOKEN_DEFINITION, &report);
        const Result<CoverageGoals> goals = compute_coverage_goals(store, m_request);
        if (!goals.ok()) {
            err << session.prefix() << goals.error() << '\n';
            return ExitFailure;
        }

        QString tables;
        // Appends one block per call: a line with text, a tab and the escaped label, then that
        // text's pre-teach table as TSV.
        const auto addBlock = [&](const QString &label, const TextGoals &text) {
            tables += QStringLiteral("text\t") + tsvCellText(label) + lineEnd()
                + tsvText(pre_teach_rows(goals.value(), text));
        };
        for (const TextGoals &text : goals.value().texts)
            addBlock(text.path, text);
        addBlock(goalsSetLabel(), goals.value().set);

        // The summary always goes to standard output first, so without --out the tables follow it
        // there.
        out << tsvText(goals_summary_rows(goals.value()));
        bool written = true;
        if (outFile().isEmpty()) {
            out << tables;
        } else {
            written = session.writeText(outFile(), tables);
        }
        if (!curveFile().isEmpty())
            written = session.writeText(curveFile(), tsvText(coverage_curve_rows(goals.value()))) && written;
        // Status 1 when a text or level list was unreadable or any write failed, even though every
        // output was attempted.
        return unreadable.isEmpty() && written && !session.listUnreadable() ? ExitOk : ExitFailure;
    }

private:
    // Both read the parser on each call and are empty when the option is absent, which work takes
    // as no file.
    QString outFile() const { return parser().value(QStringLiteral("out")); }
    QString curveFile() const { return parser().value(QStringLiteral("curve")); }

    CoverageGoalsRequest m_request;
};

} // namespace

CliHelp GoalsCommand::help() const
{
    return {
        .summary = QStringLiteral("Tell which words to pre-teach to reach coverage goals."),
        .synopsis = { QStringLiteral("[--list FILE]... [--in-built NAME] [--ignore-list FILE]"),
            QStringLiteral("[--ignore-word WORD]... [--master-list FILE] [--case-sensitive]"),
            QStringLiteral("[--token-definition REGEX]"),
            QStringLiteral("[--store FILE] [--settings FILE] --known N [--goal PERCENT]..."),
            QStringLiteral("[--unit types|headwords] [--out FILE] [--curve FILE] TEXT...") },
        .description
        = QStringLiteral("Profiles the target texts (the TEXT paths ending in .txt, .docx or .pdf, duplicates\n"
                         "merged, in natural order) and, with lists 1 to N known and ignored words counted as\n"
                         "known, tells for each text and for all of them together (TOTAL) the coverage, the\n"
                         "number of units to pre-teach for each goal, and the number of lists at which adding\n"
                         "whole lists reaches it. The units to pre-teach are the unknown ones by descending\n"
                         "frequency, then range across the texts, then code point order."),
        .notes = QStringLiteral("The summary goes to standard output as a tab-separated table; without --out the\n"
                                "pre-teach tables follow it there."),
        .exitStatus = QStringLiteral("0 on success, 1 when a text or a level list could not be read or an\n"
                                     "output could not be written, 2 on a usage error."),
    };
}

QList<CliOption> GoalsCommand::options() const
{
    return ListOptions::declared()
        + QList<CliOption> {
              { QStringLiteral("known"), QStringLiteral("N"), QStringLiteral("Lists 1 to N are known (0: none).") },
              { QStringLiteral("goal"), QStringLiteral("PERCENT"),
                  QStringLiteral("A coverage goal above 0 and at most 100; may be given\n"
                                 "more than once (default: %1 and %2).")
                      .arg(kFirstGoal)
                      .arg(kSecondGoal) },
              { QStringLiteral("unit"), QStringLiteral("types|headwords"),
                  QStringLiteral("Count word forms (default) or families' headwords.") },
              { QStringLiteral("out"), QStringLiteral("FILE"),
                  QStringLiteral("Write the pre-teach tables to FILE: for each text and then\n"
                                 "for the set, a line \"text\" TAB path (or TOTAL), the table\n"
                                 "(tab-separated, header first) and an empty line.") },
              { QStringLiteral("curve"), QStringLiteral("FILE"),
                  QStringLiteral("Write the coverage curve to FILE as a tab-separated\n"
                                 "table: a header (text, then the levels 0 to n), then a\n"
                                 "row per text and one for the set (TOTAL) giving the\n"
                                 "token coverage in percent with ignored words known\n"
                                 "(level 0) and with lists 1 to j known (level j).") },
          };
}

std::unique_ptr<SessionTask> GoalsCommand::task(const QCommandLineParser &parser) const
{
    return std::make_unique<GoalsTask>(parser);
}

} // namespace tallymere
