/*
 * Implements the stats command and picks one of three tasks by option: --merge gives
 * StatsMergeTask, --shard or --partial gives StatsShardTask, and otherwise StatsTask profiles
 * every target text and builds the six tables in one run. StatsTask reads --jobs as an argument
 * check and uses StatsOutputs both to check and prepare the outputs and to write the tables. It
 * returns ExitFailure whenever a text, table, list or output failed. help() and options() describe
 * all three forms, and the shard and merge tasks refuse the options that do not belong to theirs.
 */
#include "StatsCommand.h"

#include "CliProgress.h"
#include "CliSession.h"
#include "CliSupport.h"
#include "JobsOption.h"
#include "ListOptions.h"
#include "StatsMergeTask.h"
#include "StatsOutputs.h"
#include "StatsShardTask.h"

#include "statistics/StatsUpdate.h"

namespace tallymere
{

namespace
{

class StatsTask final : public SessionTask
{
public:
    using SessionTask::SessionTask;

    // Parsing --jobs here makes a bad value a usage error (status 2) before any list is read.
    // m_jobs keeps the parsed value for work.
    QString argumentFault() override { return JobsOption::read(parser(), m_jobs); }

    // StatsOutputs is rebuilt from the parser on each call, so prepare and work see the same --out
    // and --xlsx values without the task storing them. The TEXT arguments are the inputs that no
    // output may coincide with.
    int prepare(CliSession &session) override { return outputs().prepare(session, parser().positionalArguments()); }

    int work(CliSession &session, StoreConnection &store, QTextStream &out) override
    {
        QTextStream &err = session.err();
        // Progress is drawn only when standard error is a terminal, as the help notes say.
        CliProgress progress(err, session.prefix(), CliSupport::stderrIsTerminal());
        // The type and headword tables are written from the counts kept in memory,
        // for any number of texts; the store holds them too only when it is kept.
        StatsUpdateRequest request { .targetPaths = session.targets() };
        request.build.keepInMemory = true;
        request.build.inStore = !session.options().store.isEmpty();
        request.jobs = m_jobs;
        // Profiles the targets and builds the tables in one call. The report carries the outcome
        // for each text and table, along with the frequency tables the outputs are written from.
        const StatsUpdateReport report = update_statistics(store, request, &progress);
        // A store that filled up built no table (reported): there is nothing to write.
        if (!report.storeFull.isEmpty())
            return ExitFailure;

        // The outputs are written even when some texts or tables failed, so the work that did
        // succeed still reaches the files. Only the status records the failures.
        const bool written = outputs().write(session, store, report, out);
        // ExitOk needs all four conditions: every text profiled, every table built, every output
        // written, and no unreadable list.
        return report.allTextsProfiled() && report.allTablesBuilt() && written && !session.listUnreadable()
            ? ExitOk
            : ExitFailure;
    }

private:
    StatsOutputs outputs() const { return StatsOutputs(parser()); }

    // Stays 0 until argumentFault reads --jobs.
    int m_jobs = 0;
};

} // namespace

// The shard rule in the notes, traced: with T = 10 and N = 3, shard 1 takes 0 to 3, shard 2 takes
// 3 to 6 and shard 3 takes 6 to 10. With T = 2 and N = 3, shard 1 runs from floor(0) = 0 to
// floor(2/3) = 0, an empty block that still writes its partial.
CliHelp StatsCommand::help() const
{
    return {
        .summary = QStringLiteral("Profile texts and build the six statistics tables."),
        .synopsis = { QStringLiteral("[--list FILE]... [--in-built NAME] [--ignore-list FILE]"),
            QStringLiteral("[--ignore-word WORD]... [--master-list FILE] [--case-sensitive]"),
            QStringLiteral("[--token-definition REGEX]"),
            QStringLiteral("[--store FILE] [--settings FILE] [--out DIR] [--xlsx FILE] [--jobs N] TEXT..."),
            QStringLiteral("[list and settings options] --shard K/N --partial FILE TEXT..."),
            QStringLiteral("--merge FILE... [--out DIR] [--xlsx FILE]") },
        .description
        = QStringLiteral("Does what \"Update Statistics\" does. The target list is the TEXT paths ending in .txt,\n"
                         ".docx or .pdf (or .TXT, .DOCX, .PDF), duplicates merged, in natural order. Every\n"
                         "target text is read and profiled in that order (a text that cannot be read is\n"
                         "reported on standard error and skipped), then the six statistics tables are built:\n"
                         "input files, level lists, coverage, range, types, headwords.\n\n"
                         "A corpus too large for one run is cut into N shards, each profiled by its own\n"
                         "run (on another core or another machine) with --shard K/N and --partial FILE,\n"
                         "given the same TEXT arguments and options; --merge then builds the tables from\n"
                         "the N partial files, without the texts, exactly as one run over them all would."),
        .notes = QStringLiteral("Without --out and --xlsx the coverage table goes to standard output in the\n"
                                "tab-separated layout. Builder warnings go to standard error; on a terminal,\n"
                                "progress is shown there too.\n\n"
                                "Shards: of a target list of T texts (counted from 0, in the order above),\n"
                                "shard K of N takes the contiguous block from floor((K-1)*T/N) up to, not\n"
                                "including, floor(K*T/N); a shard of an empty block still writes its partial.\n"
                                "A text a shard fails to read is reported and kept in the partial; the merge\n"
                                "reports it again and exits with 1, as one run would."),
        .exitStatus
        = QStringLiteral("0 on success, 1 when a text or a level list could not be read, a table could\n"
                         "not be built or an output could not be written (the rest is still done), 2 on a usage\n"
                         "error. With --shard: 0 when the partial was written (texts that could not be read\n"
                         "included), 1 when it was not or a level list could not be read. With --merge: 1\n"
                         "also when a partial is refused (not a partial, damaged, a shard missing or given\n"
                         "twice, other lists, settings, shards or texts than the others); nothing is then\n"
                         "written."),
    };
}

QList<CliOption> StatsCommand::options() const
{
    // Every form declares all of these options. The shard and merge tasks refuse the ones that do
    // not fit them in their argumentFault.
    return ListOptions::declared()
        + QList<CliOption> {
              { QStringLiteral("out"), QStringLiteral("DIR"),
                  QStringLiteral("Write stats_input_files.tsv, stats_level_lists.tsv,\n"
                                 "stats_coverage.tsv, stats_range.tsv, stats_types.tsv and\n"
                                 "stats_headwords.tsv into DIR (created when absent): UTF-8,\n"
                                 "tab-separated, the header first, rows in row_id order,\n"
                                 "every line ended and one empty line at the end.") },
              { QStringLiteral("xlsx"), QStringLiteral("FILE"),
                  QStringLiteral("Write all six tables as one workbook, a sheet per table\n"
                                 "(its folder created when absent).") },
              { QStringLiteral("jobs"), QStringLiteral("N"),
                  QStringLiteral("Read and tag the texts on N threads (1 to 256; one per\n"
                                 "core by default) ahead of the one that stores them in\n"
                                 "order: the tables are the same whatever N.") },
              { QStringLiteral("shard"), QStringLiteral("K/N"),
                  QStringLiteral("Profile only shard K of N (1 <= K <= N <= 10000) of the\n"
                                 "target list and write its counts to --partial; no table\n"
                                 "is built.") },
              { QStringLiteral("partial"), QStringLiteral("FILE"),
                  QStringLiteral("The partial file --shard writes (replaced whole, its\n"
                                 "folder created when absent).") },
              { QStringLiteral("merge"), QStringLiteral("FILE"),
                  QStringLiteral("Build the tables from the partial files of every shard:\n"
                                 "this one and the FILE arguments after it, in any order.\n"
                                 "The lists and settings are the partials' own.") },
          };
}

std::unique_ptr<SessionTask> StatsCommand::task(const QCommandLineParser &parser) const
{
    // --merge is tested first, so a command line with both --merge and --shard reaches
    // StatsMergeTask, whose argumentFault reports --shard as a usage error.
    if (parser.isSet(QStringLiteral("merge")))
        return std::make_unique<StatsMergeTask>(parser);
    // Either option alone selects the shard task, so a missing partner is reported by
    // StatsShardTask::argumentFault instead of the run falling through to a whole update.
    if (parser.isSet(QStringLiteral("shard")) || parser.isSet(QStringLiteral("partial")))
        return std::make_unique<StatsShardTask>(parser);
    return std::make_unique<StatsTask>(parser);
}

} // namespace tallymere
