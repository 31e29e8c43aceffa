/*
 * Implements the readiness command. ReadinessTask's prepare refuses a --out file that is also one
 * of the TEXT inputs. Its work profiles the targets into the opened store, computes readiness from
 * what the store then holds, and formats the rows as tab-separated text for --out or standard
 * output. help() and options() give the usage text and the option list, which is the shared list
 * options followed by --out. The session calls prepare before the store exists and work after it,
 * so outFile is read from the parser on each call rather than kept.
 */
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

namespace
{

class ReadinessTask final : public SessionTask
{
public:
    using SessionTask::SessionTask;

    int prepare(CliSession &session) override
    {
        // Turns the output check into a status, so a clash between --out and an input ends the run
        // before the store is opened.
        return session.checkOutputs({ outFile() }, parser().positionalArguments()) ? ExitOk : ExitFailure;
    }

    int work(CliSession &session, StoreConnection &store, QTextStream &out) override
    {
        QTextStream &err = session.err();
        // The progress of the profiling is not shown: only the texts that cannot be read.
        CliProgress report(err, session.prefix(), false);
        // Texts that cannot be read are reported through report and collected here while profiling
        // goes on with the rest. The list only affects the final status.
        const ListReadErrors unreadable
            = profile_target_texts(store, session.targets(), Settings::TOKEN_DEFINITION, &report);
        // Readiness is computed from what the profiling put into the store, so this call must come
        // after profile_target_texts. Its failure is the only case that ends the run without a
        // table.
        const Result<Readiness> readiness = compute_readiness(store, session.targets(), Settings::IGNORE_CASE);
        if (!readiness.ok()) {
            err << session.prefix() << readiness.error() << '\n';
            return ExitFailure;
        }
        // The same tab-separated text is produced whether it goes to standard output or to the
        // file.
        const QString table = tsvText(readiness_rows(readiness.value()));
        bool written = true;
        if (outFile().isEmpty())
            out << table;
        else
            written = session.writeText(outFile(), table);
        // The table is output even when texts were unreadable. Unreadable texts, a failed write or
        // an unreadable list only turn the status into ExitFailure afterwards.
        return unreadable.isEmpty() && written && !session.listUnreadable() ? ExitOk : ExitFailure;
    }

private:
    // Empty when --out was not given, which sends the table to standard output.
    QString outFile() const { return parser().value(QStringLiteral("out")); }
};

} // namespace

CliHelp ReadinessCommand::help() const
{
    return {
        .summary = QStringLiteral("Tell at which list each text reaches 95 % and 98 % coverage."),
        .synopsis = { QStringLiteral("[--list FILE]... [--in-built NAME] [--ignore-list FILE]"),
            QStringLiteral("[--ignore-word WORD]... [--master-list FILE] [--case-sensitive]"),
            QStringLiteral("[--token-definition REGEX]"),
            QStringLiteral("[--store FILE] [--settings FILE] [--out FILE] TEXT...") },
        .description
        = QStringLiteral("Profiles the target texts (the TEXT paths ending in .txt, .docx or .pdf, duplicates\n"
                         "merged, in natural order) and writes a tab-separated table, one row per text: its\n"
                         "tokens; its cumulative token coverage in percent with lists 1 to j known\n"
                         "(coverage_j_%, ignored words counted as known); the first list at which that\n"
                         "coverage reaches 95 % and 98 % (its number and name, or \"beyond the lists\"); and\n"
                         "two measures of lexical diversity, MTLD (factor threshold 0.72, forward and backward\n"
                         "passes averaged) and HD-D (the expected number of types in a random sample of 42\n"
                         "tokens; empty for a text of fewer than 42 tokens)."),
        .exitStatus = QStringLiteral("0 on success, 1 when a text or a level list could not be read or the\n"
                                     "table could not be written, 2 on a usage error."),
    };
}

QList<CliOption> ReadinessCommand::options() const
{
    // The shared list options come first, so readiness takes the same list and settings options as
    // the other session commands.
    return ListOptions::declared()
        + QList<CliOption> {
              { QStringLiteral("out"), QStringLiteral("FILE"),
                  QStringLiteral("Write the table to FILE instead of standard output.") },
          };
}

std::unique_ptr<SessionTask> ReadinessCommand::task(const QCommandLineParser &parser) const
{
    return std::make_unique<ReadinessTask>(parser);
}

} // namespace tallymere
