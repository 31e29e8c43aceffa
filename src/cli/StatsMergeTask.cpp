/*
 * Runs stats --merge. The partial paths are the --merge values followed by the positional
 * arguments. argumentFault refuses shard and list options. prepare checks the partials and the
 * outputs before the store exists, and work merges the checked headers into a store that is not
 * kept and writes the tables through StatsOutputs.
 */
#include "StatsMergeTask.h"

#include "CliProgress.h"
#include "CliSession.h"
#include "CliSupport.h"
#include "ListOptions.h"

#include "statistics/StatsMerge.h"

namespace tallymere
{

StatsMergeTask::StatsMergeTask(const QCommandLineParser &parser)
    : SessionTask(parser)
    , m_paths(parser.values(QStringLiteral("merge")) + parser.positionalArguments())
    , m_outputs(parser)
{
}

QString StatsMergeTask::argumentFault()
{
    for (const char *option : { "shard", "partial" }) {
        if (parser().isSet(QLatin1String(option)))
            return QStringLiteral("--merge cannot be given with --%1").arg(QLatin1String(option));
    }
    // What the tables were made with travels in the partials.
    for (const CliOption &option : ListOptions::declared()) {
        if (parser().isSet(option.name))
            return QStringLiteral("--merge takes the level lists and settings from the partials; --%1 cannot be "
                                  "given with it")
                .arg(option.name);
    }
    return {};
}

int StatsMergeTask::prepare(CliSession &session)
{
    auto checked = StatsMerge::check(m_paths);
    // A refused partial ends the run here, before any output folder is made, so nothing is
    // written.
    if (!checked.ok()) {
        session.err() << session.prefix() << checked.error() << '\n';
        return ExitFailure;
    }
    // Kept for work, which runs only after the store is opened.
    m_partials = std::move(checked).value();
    return m_outputs.prepare(session, m_paths);
}

int StatsMergeTask::work(CliSession &session, StoreConnection &store, QTextStream &out)
{
    CliProgress progress(session.err(), session.prefix(), CliSupport::stderrIsTerminal());
    // As a run without --store: the tables are kept in memory, the store is thrown away.
    StatsBuildOptions build;
    build.inStore = false;
    build.keepInMemory = true;
    const auto merged = StatsMerge::merge(store, m_partials, build, &progress);
    if (!merged.ok()) {
        session.err() << session.prefix() << merged.error() << '\n';
        return ExitFailure;
    }
    const StatsUpdateReport &report = merged.value();
    const bool written = m_outputs.write(session, store, report, out);
    return report.allTextsProfiled() && report.allTablesBuilt() && written ? ExitOk : ExitFailure;
}

} // namespace tallymere
