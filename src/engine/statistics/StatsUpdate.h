#pragma once

#include "core/Result.h"
#include "lists/ListReadError.h"
#include "statistics/FrequencyTable.h"
#include "store/StoreConnection.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace tallymere
{

class ProfileScan;

// Follows an update of the statistics as it runs; every call is made on the
// thread that runs the update. The default does nothing.
class StatsUpdateObserver
{
public:
    virtual ~StatsUpdateObserver() = default;
    // Before the text at index (from 0) of count is read and profiled.
    virtual void profiling(qsizetype index, qsizetype count, const QString &path);
    // A text that could not be read or profiled; the update goes on without it.
    virtual void unreadable(const QString &path, const QString &error);
    // After the last text, when there was at least one.
    virtual void profiled(qsizetype count);
    // Before the builder of the table at index (tab order) runs.
    virtual void building(qsizetype index, const QString &tabLabel);
    // A builder's warning ("Warning (db error): " and the store's message).
    virtual void warning(const QString &text);
    // The store cannot grow (its folder is full): the profiling stops at the
    // text it was storing, and the message names the folder, the cause and
    // the texts left out. No text is reported as unreadable for it.
    virtual void storeFull(const QString &message);
};

// How an update keeps the type and headword tables.
struct StatsBuildOptions {
    // The store gets their rows (and the scratch tables of per-text counts),
    // as the window reads them. Without, and with keepInMemory, the store's
    // tables are left empty: for a store that is thrown away after the run.
    bool inStore = true;
    // They are kept in memory as well (StatsUpdateReport::frequencyTables),
    // for any number of texts, even past the columns a store table holds.
    bool keepInMemory = false;
    // The scan of profile the builders share; a new one when null. A scan that
    // took in counted rows (ProfileScan::addCounted) builds the tables from them.
    std::shared_ptr<ProfileScan> scan {};
};

// The tables an update kept in memory (the type and headword tables, with
// keepInMemory), in the order of the statistics tables; none when none was kept.
struct FrequencyTables {
    QList<std::shared_ptr<const FrequencyTable>> tables;

    // The table kept under the store's table name, or null.
    const FrequencyTable *find(const QString &table) const;
};

// The outcome of an update: the texts that could not be read or profiled, and
// the result of each table's builder, in the order of the tables. When the store's
// folder filled up, storeFull says so and no builder ran.
struct StatsUpdateReport {
    ListReadErrors unreadableTexts;
    QString storeFull;
    QList<Status> builders;
    FrequencyTables frequencyTables;

    bool allTextsProfiled() const { return unreadableTexts.isEmpty(); }
    bool allTablesBuilt() const;
};

// The most threads an update reads and tags texts on.
inline constexpr int kMostStatsUpdateJobs = 256;

// What an update of the statistics is asked for.
struct StatsUpdateRequest {
    // The target texts, profiled in this order.
    QStringList targetPaths {};
    // The token definition the texts are cut with; without one,
    // TOKEN_DEFINITION as it is when the update starts.
    std::optional<QString> tokenDefinition {};
    // How the type and headword tables are kept.
    StatsBuildOptions build {};
    // The threads that read and tag the texts ahead of their storing, 1 to
    // 256; 0 for one per core. Whatever the number, the texts are stored in
    // order by one thread and every table comes out the same.
    int jobs = 0;
};

// "Update Statistics": reads every target text of the request with get_content
// and profiles it into the store in the given order (a text that cannot be
// read is reported and skipped), then runs the builders of the statistics
// tables in their order (statsTables: input files, level lists, coverage,
// range, types, headwords) over one shared scan of profile.
StatsUpdateReport update_statistics(
    StoreConnection &connection, const StatsUpdateRequest &request, StatsUpdateObserver *observer = nullptr);

// Only the reading and profiling of update_statistics: gives the texts that
// could not be read or profiled. When the store's folder fills up, the
// profiling stops and one entry, the folder with the observer's storeFull
// message, stands for the texts left out.
ListReadErrors profile_target_texts(StoreConnection &connection, const QStringList &targetPaths,
    const QString &tokenDefinition, StatsUpdateObserver *observer = nullptr, int jobs = 1);

// The threads an update with that jobs field uses: one per core for 0, and
// never more than 256.
int stats_update_jobs(int requested);

// Only the builders of update_statistics, over one shared scan of profile.
QList<Status> build_statistics(StoreConnection &connection, StatsUpdateObserver *observer = nullptr);
// The same, keeping the type and headword tables as the options say (into kept, when given).
QList<Status> build_statistics(StoreConnection &connection, const StatsBuildOptions &options, FrequencyTables *kept,
    StatsUpdateObserver *observer = nullptr);

// Recreates the statistics tables empty, in their order; the builders'
// warnings go to the observer.
void reset_statistics(StoreConnection &connection, StatsUpdateObserver *observer = nullptr);

} // namespace tallymere
