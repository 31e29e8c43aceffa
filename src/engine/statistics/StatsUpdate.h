#pragma once

#include "core/Result.h"
#include "lists/ListReadError.h"
#include "store/StoreConnection.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tallymere
{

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
};

// The outcome of an update: the texts that could not be read or profiled, and
// the result of each of the six builders, in their order.
struct StatsUpdateReport {
    ListReadErrors unreadableTexts;
    QList<Status> builders;

    bool allTextsProfiled() const { return unreadableTexts.isEmpty(); }
    bool allTablesBuilt() const;
};

// "Update Statistics": reads every target text with get_content and profiles it
// into the store in the given order (a text that cannot be read is reported and
// skipped), then runs the six builders in the order input files, level lists,
// coverage, range, types, headwords over one shared scan of profile. Uses
// TOKEN_DEFINITION as it is when the update starts.
StatsUpdateReport update_statistics(
    StoreConnection &connection, const QStringList &targetPaths, StatsUpdateObserver *observer = nullptr);
// The same with the token definition given by the caller.
StatsUpdateReport update_statistics(StoreConnection &connection, const QStringList &targetPaths,
    const QString &tokenDefinition, StatsUpdateObserver *observer = nullptr);

// Only the reading and profiling of update_statistics: gives the texts that
// could not be read or profiled.
ListReadErrors profile_target_texts(StoreConnection &connection, const QStringList &targetPaths,
    const QString &tokenDefinition, StatsUpdateObserver *observer = nullptr);

// Only the six builders of update_statistics, over one shared scan of profile.
QList<Status> build_statistics(StoreConnection &connection, StatsUpdateObserver *observer = nullptr);

// Recreates the six statistics tables empty, in the builders' order; their
// warnings go to the observer.
void reset_statistics(StoreConnection &connection, StatsUpdateObserver *observer = nullptr);

} // namespace tallymere
