#include "statistics/StatsUpdate.h"

#include "config/Settings.h"
#include "core/RebuildCounter.h"
#include "documents/DocumentReader.h"
#include "profiling/CreateProfileTable.h"
#include "profiling/ForgetTexts.h"
#include "statistics/CreateStatsCoverage.h"
#include "statistics/CreateStatsHeadwords.h"
#include "statistics/CreateStatsInputFiles.h"
#include "statistics/CreateStatsLevelLists.h"
#include "statistics/CreateStatsRange.h"
#include "statistics/CreateStatsTypes.h"
#include "statistics/StatsTables.h"
#include "statistics/TargetTextProfiler.h"
#include "store/FileHashTableManager.h"

#include <QDir>
#include <QFileInfo>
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
    StatsUpdateObserver *observer, QString *storeFull);
} // namespace

StatsUpdateReport update_statistics(
    StoreConnection &connection, const QStringList &targetPaths, StatsUpdateObserver *observer)
{
    return update_statistics(connection, targetPaths, Settings::TOKEN_DEFINITION, observer);
}

StatsUpdateReport update_statistics(StoreConnection &connection, const QStringList &targetPaths,
    const StatsBuildOptions &options, StatsUpdateObserver *observer)
{
    StatsUpdateReport report;
    report.unreadableTexts
        = profileTexts(connection, targetPaths, Settings::TOKEN_DEFINITION, observer, &report.storeFull);
    // A store that cannot grow builds no table: each would fail alike.
    if (report.storeFull.isEmpty())
        report.builders = build_statistics(connection, options, &report.frequencyTables, observer);
    return report;
}

StatsUpdateReport update_statistics(StoreConnection &connection, const QStringList &targetPaths,
    const QString &tokenDefinition, StatsUpdateObserver *observer)
{
    StatsUpdateReport report;
    report.unreadableTexts = profileTexts(connection, targetPaths, tokenDefinition, observer, &report.storeFull);
    if (report.storeFull.isEmpty())
        report.builders = build_statistics(connection, observer);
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
    StatsUpdateObserver *observer, QString *storeFull)
{
    StatsUpdateObserver silent;
    StatsUpdateObserver &notify = observer ? *observer : silent;
    ListReadErrors unreadable;
    // The tables are built from the target texts alone.
    if (const Status forgotten = forget_texts(connection, texts_other_than(connection, targetPaths)); !forgotten.ok())
        notify.warning(QStringLiteral("Warning (db error): ") + forgotten.error());
    TargetTextProfiler profiler(connection, tokenDefinition);
    for (qsizetype i = 0; i < targetPaths.size(); ++i) {
        const QString &path = targetPaths.at(i);
        notify.profiling(i, targetPaths.size(), path);
        const DocumentContent content = get_content(path);
        QString error = content.error;
        if (error.isEmpty())
            error = profiler.profile(path, content.text);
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
    const QString &tokenDefinition, StatsUpdateObserver *observer)
{
    return profileTexts(connection, targetPaths, tokenDefinition, observer, nullptr);
}

namespace
{
// The six builders, in the order of the statistics tables (and tabs).
class Builders
{
public:
    explicit Builders(StoreConnection &connection)
        : m_inputFiles(connection)
        , m_levelLists(connection)
        , m_coverage(connection)
        , m_range(connection)
        , m_types(connection)
        , m_headwords(connection)
    {
    }

    using Step = QPair<StatsBuilder *, std::function<Status()>>;

    QList<Step> builds()
    {
        return { { &m_inputFiles, [this] { return m_inputFiles.start(); } },
            { &m_levelLists, [this] { return m_levelLists.start(); } },
            { &m_coverage, [this] { return m_coverage.start(); } }, { &m_range, [this] { return m_range.start(); } },
            { &m_types, [this] { return m_types.start(); } },
            { &m_headwords, [this] { return m_headwords.start(); } } };
    }

    QList<Step> resets()
    {
        return { { &m_inputFiles, [this] { return m_inputFiles.create_input_file_stats_table(); } },
            { &m_levelLists, [this] { return m_levelLists.create_level_list_stats_table(); } },
            { &m_coverage, [this] { return m_coverage.create_coverage_stats_table(); } },
            { &m_range, [this] { return m_range.create_range_stats_table(); } },
            { &m_types, [this] { return m_types.create_input_types_table(); } },
            { &m_headwords, [this] { return m_headwords.create_input_headwords_table(); } } };
    }

    // Where the type and headword tables go: into the store, kept in memory, or both.
    void setFrequencyDestination(bool inStore, bool keepInMemory)
    {
        m_types.setDestination(inStore, keepInMemory);
        m_headwords.setDestination(inStore, keepInMemory);
    }
    FrequencyTables frequencyTables() const { return FrequencyTables { m_types.table(), m_headwords.table() }; }

private:
    CreateStatsInputFiles m_inputFiles;
    CreateStatsLevelLists m_levelLists;
    CreateStatsCoverage m_coverage;
    CreateStatsRange m_range;
    CreateStatsTypes m_types;
    CreateStatsHeadwords m_headwords;
};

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
    Builders builders(connection);
    builders.setFrequencyDestination(options.inStore, options.keepInMemory && kept);
    const QList<Builders::Step> steps = builders.builds();
    // profile does not change while they run: one scan of it serves them all.
    const auto scan = std::make_shared<ProfileScan>();
    QList<Status> results;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        StatsBuilder *builder = steps.at(i).first;
        builder->setProfileScan(scan);
        if (observer)
            observer->building(i, statsTables().at(i).tabLabel);
        passWarnings(builder, observer);
        results.append(steps.at(i).second());
    }
    if (kept)
        *kept = builders.frequencyTables();
    return results;
}

void reset_statistics(StoreConnection &connection, StatsUpdateObserver *observer)
{
    RebuildCounter::add(RebuildCounter::Rebuild::Statistics);
    Builders builders(connection);
    for (const Builders::Step &step : builders.resets()) {
        passWarnings(step.first, observer);
        step.second();
    }
}

} // namespace tallymere
