#pragma once

#include "core/Notifier.h"
#include "core/Result.h"
#include "statistics/ProfileScan.h"
#include "store/StoreConnection.h"

#include <functional>
#include <memory>

namespace tallymere
{

class FrequencyTable;

// The builder of one statistics table, and what every such builder shares:
// the connection it was given (never closed by it), the steps that each run in
// one transaction, and the warning that a store error becomes.
//
// A builder makes its table anew (build) or empty (reset). Both report a store
// error as the warning signalWarning and as the status they give, and leave
// the store usable: the update goes on with the next table.
class StatsBuilder : public Notifier
{
    Q_OBJECT
public:
    explicit StatsBuilder(StoreConnection &connection, QObject *parent = nullptr);

    // Drops the table, creates it and fills it from the store, with progress 0
    // first and the time taken last. Gives the first failure.
    virtual Status build() = 0;
    // Drops the table and creates it empty.
    virtual Status reset() = 0;
    // build(), under the name every table builder of the store answers to.
    Status start() { return build(); }

    // Where the rows of a table that can be held in memory go (see
    // StatsBuildOptions): into the store, into memory, or both. A table that
    // cannot be held in memory always goes into the store.
    virtual void setDestination(bool /*inStore*/, bool /*inMemory*/) { }
    // The table of the last build held in memory, or null.
    virtual std::shared_ptr<const FrequencyTable> keptTable() const { return nullptr; }

    // How a table's rows are computed: by the grouped queries of the store, or
    // by one pass over profile counted in memory (the same rows, faster on
    // large stores). Both give the same table.
    enum class Route { Grouped, OnePass };
    void setRoute(Route route) { m_route = route; }
    Route route() const { return m_route; }

    // A scan of profile shared by the builders of one update, so that profile
    // is read once for all of them. Without one, every fill reads it anew.
    void setProfileScan(std::shared_ptr<ProfileScan> scan) { m_sharedScan = std::move(scan); }

    // "Warning (db error): " followed by the store's message.
    static QString dbErrorWarning(const QString &storeMessage);

protected:
    // Runs one step in its own transaction. A store error stops the step and is
    // sent as a warning; what the step wrote before the error is committed.
    Status step(const std::function<void(SQLite::Database &)> &body);

    // The largest row_id of a table, 0 when it is empty: the rows a fill writes
    // come after it.
    static qint64 lastRowId(SQLite::Database &db, const char *table);

    // The shared scan, or a new one for this fill.
    std::shared_ptr<ProfileScan> profileScan() const
    {
        return m_sharedScan ? m_sharedScan : std::make_shared<ProfileScan>();
    }

    StoreConnection &m_connection;

private:
    std::shared_ptr<ProfileScan> m_sharedScan;
    Route m_route = Route::OnePass;
};

} // namespace tallymere
