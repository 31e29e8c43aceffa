#include "statistics/StatsUpdate.h"

#include "config/Settings.h"
#include "core/RebuildCounter.h"
#include "documents/DocumentReader.h"
#include "profiling/CreateProfileTable.h"
#include "profiling/ForgetTexts.h"
#include "statistics/StatsBuilder.h"
#include "statistics/StatsTables.h"
#include "statistics/TargetTextProfiler.h"
#include "statistics/TextPreparationPool.h"
#include "store/FileHashTableManager.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <memory>
#include <optional>

namespace tallymere
{

void StatsUpdateObserver::profiling(qsizetype, qsizetype, const QString &) { }
void StatsUpdateObserver::unreadable(const QString &, const QString &) { }
void StatsUpdateObserver::profiled(qsizetype) { }
void StatsUpdateObserver::building(qsizetype, const QString &) { }
void StatsUpdateObserver::warning(const QString &) { }
void StatsUpdateObserver::storeFull(const QString &) { }

bool StatsUpdateReport::allTablesBuilt() const
{
    for (const Status &status : builders) {
        if (!status.ok())
            return false;
    }
    return true;
}

namespace
{
ListReadErrors profileTexts(StoreConnection &connection, const QStringList &targetPaths, const QString &tokenDefinition,
    StatsUpdateObserver *observer, QString *storeFull, int jobs);
} // namespace

int stats_update_jobs(int requested)
{
    return std::clamp(requested > 0 ? requested : QThread::idealThreadCount(), 1, kMostStatsUpdateJobs);
}

const FrequencyTable *FrequencyTables::find(const QString &table) const
{
    for (const auto &candidate : tables) {
        if (candidate && candidate->table() == table)
            return candidate.get();
    }
    return nullptr;
}

StatsUpdateReport update_statistics(
    StoreConnection &connection, const StatsUpdateRequest &request, StatsUpdateObserver *observer)
{
    StatsUpdateReport report;
    report.unreadableTexts
        = profileTexts(connection, request.targetPaths, request.tokenDefinition.value_or(Settings::TOKEN_DEFINITION),
            observer, &report.storeFull, stats_update_jobs(request.jobs));
    // A store that cannot grow builds no table: each would fail alike.
    if (report.storeFull.isEmpty())
        report.builders = build_statistics(connection, request.build, &report.frequencyTables, observer);
    return report;
}

namespace
{
// Every registered text that is not a target: the editor's own text, a text
// closed or replaced since it was profiled.
QStringList texts_other_than(StoreConnection &connection, const QStringList &targetPaths)
{
    const Result<Rows> registered = FileHashTableManager(connection).get_file_file_id_pairs();
    if (!registered.ok())
        return {};
    const QSet<QString> targets(targetPaths.cbegin(), targetPaths.cend());
    QStringList others;
    for (const Row &row : registered.value()) {
        const QString path = row.value(QStringLiteral("file_path")).toString();
        if (!targets.contains(path))
            others << path;
    }
    return others;
}

ListReadErrors profileTexts(StoreConnection &connection, const QStringList &targetPaths, const QString &tokenDefinition,
    StatsUpdateObserver *observer, QString *storeFull, int jobs)
{
    StatsUpdateObserver silent;
    StatsUpdateObserver &notify = observer ? *observer : silent;
    ListReadErrors unreadable;
    // The tables are built from the target texts alone.
    if (const Status forgotten = forget_texts(connection, texts_other_than(connection, targetPaths)); !forgotten.ok())
        notify.warning(QStringLiteral("Warning (db error): ") + forgotten.error());
    TargetTextProfiler profiler(connection, tokenDefinition);
    // With more than one job, the texts are read and tagged on threads of
    // their own ahead of this one, which stores them in order as before.
    std::shared_ptr<const TaggingTables> tables;
    std::optional<TextPreparationPool> pool;
    if (jobs > 1 && targetPaths.size() > 1) {
        tables = profiler.taggingTables();
        pool.emplace(targetPaths, tokenDefinition, tables, jobs);
    }
    for (qsizetype i = 0; i < targetPaths.size(); ++i) {
        const QString &path = targetPaths.at(i);
        notify.profiling(i, targetPaths.size(), path);
        std::unique_ptr<PreparedText> prepared;
        DocumentContent read;
        if (pool)
            prepared = pool->take(i);
        else
            read = get_content(path);
        const DocumentContent &content = prepared ? prepared->content : read;
        QString error = content.error;
        if (error.isEmpty())
            error = prepared ? profiler.profile(path, *prepared) : profiler.profile(path, content.text);
        if (pool) {
            // The first text stored makes profile, or another connection
            // changed the lists: the texts not yet started use what tags now.
            if (std::shared_ptr<const TaggingTables> now = profiler.taggingTables(); now != tables) {
                tables = now;
                pool->setTables(std::move(now));
            }
        }
        if (!error.isEmpty() && content.error.isEmpty() && isStoreFullError(error)) {
            // No text is at fault, and every later one would fail alike: the
            // folder and the cause are told once.
            const QString folder = QDir::toNativeSeparators(QFileInfo(connection.path()).absolutePath());
            const qsizetype left = targetPaths.size() - i;
            const QString message
                = QStringLiteral("The folder %1, which holds the store, is full (%2): %3 of the %4 texts, from '%5' "
                                 "on, were not profiled.")
                      .arg(folder, error, QString::number(left), QString::number(targetPaths.size()), path);
            unreadable.append({ folder, message });
            notify.storeFull(message);
            if (storeFull)
                *storeFull = message;
            return unreadable;
        }
        if (!error.isEmpty()) {
            // What an earlier run kept of a text that is now unreadable is no
            // longer that text: it counts as an empty text.
            CreateProfileTable(connection).delete_entries({ path });
            unreadable.append({ path, error });
            notify.unreadable(path, error);
        }
    }
    if (!targetPaths.isEmpty())
        notify.profiled(targetPaths.size());
    return unreadable;
}
} // namespace

ListReadErrors profile_target_texts(StoreConnection &connection, const QStringList &targetPaths,
    const QString &tokenDefinition, StatsUpdateObserver *observer, int jobs)
{
    return profileTexts(connection, targetPaths, tokenDefinition, observer, nullptr, stats_update_jobs(jobs));
}

namespace
{
void passWarnings(StatsBuilder *builder, StatsUpdateObserver *observer)
{
    if (observer)
        QObject::connect(
            builder, &Notifier::signalWarning, [observer](const QString &text) { observer->warning(text); });
}
} // namespace

QList<Status> build_statistics(StoreConnection &connection, StatsUpdateObserver *observer)
{
    return build_statistics(connection, StatsBuildOptions(), nullptr, observer);
}

QList<Status> build_statistics(
    StoreConnection &connection, const StatsBuildOptions &options, FrequencyTables *kept, StatsUpdateObserver *observer)
{
    RebuildCounter::add(RebuildCounter::Rebuild::Statistics);
    // profile does not change while they run: one scan of it serves them all.
    const auto scan = options.scan ? options.scan : std::make_shared<ProfileScan>();
    const QList<StatsTableInfo> &tables = statsTables();
    QList<Status> results;
    FrequencyTables keptTables;
    for (qsizetype i = 0; i < tables.size(); ++i) {
        const std::unique_ptr<StatsBuilder> builder = tables.at(i).makeBuilder(connection);
        builder->setDestination(options.inStore, options.keepInMemory && kept);
        builder->setProfileScan(scan);
        if (observer)
            observer->building(i, tables.at(i).tabLabel);
        passWarnings(builder.get(), observer);
        results.append(builder->build());
        if (auto table = builder->keptTable())
            keptTables.tables.append(std::move(table));
    }
    if (kept)
        *kept = keptTables;
    return results;
}

void reset_statistics(StoreConnection &connection, StatsUpdateObserver *observer)
{
    RebuildCounter::add(RebuildCounter::Rebuild::Statistics);
    for (const StatsTableInfo &info : statsTables()) {
        const std::unique_ptr<StatsBuilder> builder = info.makeBuilder(connection);
        passWarnings(builder.get(), observer);
        builder->reset();
    }
}

} // namespace tallymere
