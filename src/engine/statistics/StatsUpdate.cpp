#include "statistics/StatsUpdate.h"

#include "config/Settings.h"
#include "documents/DocumentReader.h"
#include "profiling/CreateProfileTable.h"
#include "statistics/CreateStatsCoverage.h"
#include "statistics/CreateStatsHeadwords.h"
#include "statistics/CreateStatsInputFiles.h"
#include "statistics/CreateStatsLevelLists.h"
#include "statistics/CreateStatsRange.h"
#include "statistics/CreateStatsTypes.h"
#include "statistics/StatsTables.h"
#include "statistics/TargetTextProfiler.h"
#include "store/FileHashTableManager.h"

#include <QSet>

#include <functional>
#include <memory>

namespace tallymere
{

void StatsUpdateObserver::profiling(qsizetype, qsizetype, const QString &) { }
void StatsUpdateObserver::unreadable(const QString &, const QString &) { }
void StatsUpdateObserver::profiled(qsizetype) { }
void StatsUpdateObserver::building(qsizetype, const QString &) { }
void StatsUpdateObserver::warning(const QString &) { }

bool StatsUpdateReport::allTablesBuilt() const
{
    for (const Status &status : builders) {
        if (!status.ok())
            return false;
    }
    return true;
}

StatsUpdateReport update_statistics(
    StoreConnection &connection, const QStringList &targetPaths, StatsUpdateObserver *observer)
{
    return update_statistics(connection, targetPaths, Settings::TOKEN_DEFINITION, observer);
}

StatsUpdateReport update_statistics(StoreConnection &connection, const QStringList &targetPaths,
    const StatsBuildOptions &options, StatsUpdateObserver *observer)
{
    StatsUpdateReport report;
    report.unreadableTexts = profile_target_texts(connection, targetPaths, Settings::TOKEN_DEFINITION, observer);
    report.builders = build_statistics(connection, options, &report.frequencyTables, observer);
    return report;
}

StatsUpdateReport update_statistics(StoreConnection &connection, const QStringList &targetPaths,
    const QString &tokenDefinition, StatsUpdateObserver *observer)
{
    StatsUpdateReport report;
    report.unreadableTexts = profile_target_texts(connection, targetPaths, tokenDefinition, observer);
    report.builders = build_statistics(connection, observer);
    return report;
}

namespace
{
// Removes the rows and the registration of texts: forgotten texts count in no table.
QString forget_texts(StoreConnection &connection, const QStringList &paths)
{
    if (paths.isEmpty())
        return {};
    const Status rows = CreateProfileTable(connection).delete_entries(paths);
    if (!rows.ok())
        return rows.error();
    return FileHashTableManager(connection).delete_entries(paths).error();
}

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
} // namespace

ListReadErrors profile_target_texts(StoreConnection &connection, const QStringList &targetPaths,
    const QString &tokenDefinition, StatsUpdateObserver *observer)
{
    StatsUpdateObserver silent;
    StatsUpdateObserver &notify = observer ? *observer : silent;
    ListReadErrors unreadable;
    // The tables are built from the target texts alone.
    if (const QString error = forget_texts(connection, texts_other_than(connection, targetPaths)); !error.isEmpty())
        notify.warning(QStringLiteral("Warning (db error): ") + error);
    TargetTextProfiler profiler(connection, tokenDefinition);
    for (qsizetype i = 0; i < targetPaths.size(); ++i) {
        const QString &path = targetPaths.at(i);
        notify.profiling(i, targetPaths.size(), path);
        const DocumentContent content = get_content(path);
        QString error = content.error;
        if (error.isEmpty())
            error = profiler.profile(path, content.text);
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

QList<Status> build_statistics(StoreConnection &connection, StatsUpdateObserver *observer)
{
    return build_statistics(connection, StatsBuildOptions(), nullptr, observer);
}

QList<Status> build_statistics(
    StoreConnection &connection, const StatsBuildOptions &options, FrequencyTables *kept, StatsUpdateObserver *observer)
{
    CreateStatsInputFiles inputFiles(connection);
    CreateStatsLevelLists levelLists(connection);
    CreateStatsCoverage coverage(connection);
    CreateStatsRange range(connection);
    CreateStatsTypes types(connection);
    CreateStatsHeadwords headwords(connection);
    for (FrequencyTableBuilder *table : std::initializer_list<FrequencyTableBuilder *> { &types, &headwords })
        table->setDestination(options.inStore, options.keepInMemory && kept);
    const QList<QPair<StatsBuilder *, std::function<Status()>>> builders {
        { &inputFiles, [&] { return inputFiles.start(); } },
        { &levelLists, [&] { return levelLists.start(); } },
        { &coverage, [&] { return coverage.start(); } },
        { &range, [&] { return range.start(); } },
        { &types, [&] { return types.start(); } },
        { &headwords, [&] { return headwords.start(); } },
    };
    // profile does not change while they run: one scan of it serves them all.
    const auto scan = std::make_shared<ProfileScan>();
    QList<Status> results;
    for (qsizetype i = 0; i < builders.size(); ++i) {
        StatsBuilder *builder = builders.at(i).first;
        builder->setProfileScan(scan);
        if (observer) {
            observer->building(i, statsTables().at(i).tabLabel);
            QObject::connect(
                builder, &Notifier::signalWarning, [observer](const QString &text) { observer->warning(text); });
        }
        results.append(builders.at(i).second());
    }
    if (kept)
        *kept = FrequencyTables { types.table(), headwords.table() };
    return results;
}

} // namespace tallymere
