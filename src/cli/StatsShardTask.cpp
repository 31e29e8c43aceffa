/*
 * Runs stats --shard K/N --partial FILE. argumentFault parses and checks the shard options and
 * --jobs, and prepare checks the partial path and makes its folder. beforeStore cuts the shard's
 * block out of the whole target list. work profiles only that block and writes its counts, under a
 * header, to the partial. The header records the shard, the block and identities of the texts,
 * lists and settings, so that a merge can match partials. ShardProgress passes progress on and
 * remembers whether the store filled up.
 */
#include "StatsShardTask.h"

#include "CliProgress.h"
#include "CliSession.h"
#include "CliSupport.h"
#include "JobsOption.h"

#include "config/Settings.h"
#include "statistics/StatsPartial.h"
#include "statistics/StatsUpdate.h"

#include <QDir>
#include <QFileInfo>

namespace tallymere
{

namespace
{
// Shows the profiling as a whole update does, and notes a store that filled up.
class ShardProgress final : public CliProgress
{
public:
    using CliProgress::CliProgress;
    void storeFull(const QString &message) override
    {
        // The flag is set before the message is passed on, so work can check it after profiling
        // and skip writing the partial.
        m_storeFull = true;
        CliProgress::storeFull(message);
    }
    bool filledUp() const { return m_storeFull; }

private:
    bool m_storeFull = false;
};
} // namespace

QString StatsShardTask::partialPath() const
{
    return parser().value(QStringLiteral("partial"));
}

QString StatsShardTask::argumentFault()
{
    if (!parser().isSet(QStringLiteral("shard")))
        return QStringLiteral("--partial needs --shard K/N, the part of the texts it holds");
    // A malformed K/N returns the parser's error as a usage error. A valid plan is kept for
    // beforeStore and for the header.
    const auto plan = ShardPlan::parse(parser().value(QStringLiteral("shard")));
    if (!plan.ok())
        return plan.error();
    m_plan = plan.value();
    // Checked only after K/N has parsed, so a bad K/N is reported before a missing --partial.
    if (partialPath().isEmpty())
        return QStringLiteral("--shard needs --partial FILE, the file the shard's counts go into");
    for (const char *table : { "out", "xlsx" }) {
        if (parser().isSet(QLatin1String(table)))
            return QStringLiteral("--shard writes a partial file, not tables: give --%1 to --merge")
                .arg(QLatin1String(table));
    }
    return JobsOption::read(parser(), m_jobs);
}

int StatsShardTask::prepare(CliSession &session)
{
    if (!session.checkOutputs({ partialPath() }, parser().positionalArguments()))
        return ExitFailure;
    const QString folder = QFileInfo(partialPath()).absolutePath();
    if (!QDir().mkpath(folder)) {
        session.err() << session.prefix() << QStringLiteral("cannot create the folder '%1'\n").arg(folder);
        return ExitFailure;
    }
    return ExitOk;
}

int StatsShardTask::beforeStore(CliSession &session)
{
    const QStringList &targets = session.targets();
    m_total = targets.size();
    // The identity is taken over the whole target list, not the block, so every shard of one
    // corpus carries the same value.
    m_textsIdentity = StatsPartial::textsIdentity(targets);
    m_first = m_plan->begin(m_total);
    // mid takes a count, end minus begin. With the block rule the help states, T = 10 and shard 2
    // of 3 give a start of 3 and a count of 3, which is indices 3 to 5.
    m_texts = targets.mid(m_first, m_plan->end(m_total) - m_first);
    // The store registers the shard's texts alone, as a run over them would.
    Settings::TARGET_FILES_PATHS = m_texts;
    return ExitOk;
}

int StatsShardTask::work(CliSession &session, StoreConnection &store, QTextStream &)
{
    QTextStream &err = session.err();
    ShardProgress progress(err, session.prefix(), CliSupport::stderrIsTerminal());
    // Copied once, so the same definition tags the texts and enters the settings identity.
    const QString tokenDefinition = Settings::TOKEN_DEFINITION;
    const ListReadErrors unreadable
        = profile_target_texts(store, m_texts, tokenDefinition, &progress, stats_update_jobs(m_jobs));
    // profile_target_texts returns only the unreadable texts, so ShardProgress is how this step
    // learns that the store filled up.
    if (progress.filledUp()) {
        err << session.prefix() << QStringLiteral("the partial '%1' was not written\n").arg(partialPath());
        return ExitFailure;
    }
    StatsPartialHeader header;
    header.shard = m_plan->shard();
    header.shards = m_plan->shards();
    header.total = m_total;
    header.first = m_first;
    header.end = m_first + m_texts.size();
    header.textsIdentity = m_textsIdentity;
    // Reading the identities from the store can throw. The exception becomes a reported failure
    // and status instead of ending the run.
    try {
        header.listsIdentity = StatsPartial::listsIdentity(store);
        header.settingsIdentity = StatsPartial::settingsIdentity(store, tokenDefinition);
        header.listNames = StatsPartial::listNames(store);
    } catch (const std::exception &e) {
        err << session.prefix() << QStringLiteral("cannot write the partial '%1': ").arg(partialPath())
            << storeErrorText(e) << '\n';
        return ExitFailure;
    }
    if (const Status written = StatsPartial::write(store, header, m_texts, unreadable, partialPath()); !written.ok()) {
        err << session.prefix() << QStringLiteral("cannot write the partial '%1': ").arg(partialPath())
            << written.error() << '\n';
        return ExitFailure;
    }
    // A text that cannot be read is part of the corpus's report: the merge
    // gives it again, with the status of a run over the whole list.
    return session.listUnreadable() ? ExitFailure : ExitOk;
}

} // namespace tallymere
