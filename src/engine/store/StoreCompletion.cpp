/*
 * Reads and writes the store's completion mark in the SQLite user_version header field. state maps
 * 1 to Incomplete and 2 to Complete, and every other value, including the 0 of a database never
 * marked, to Unmarked.
 */
#include "store/StoreCompletion.h"

namespace tallymere
{

namespace
{
// The user versions of the marks; any other value counts as unmarked.
constexpr int kIncomplete = 1;
constexpr int kComplete = 2;

Status mark(StoreConnection &connection, int value)
{
    return connection.exec(QStringLiteral("PRAGMA user_version = %1").arg(value));
}
} // namespace

Result<StoreCompletion::State> StoreCompletion::state(StoreConnection &connection)
{
    const Result<QVariant> version = connection.scalar(QStringLiteral("PRAGMA user_version"));
    if (!version.ok())
        return Result<State>::failure(version.error());
    switch (version.value().toInt()) {
    case kIncomplete:
        return State::Incomplete;
    case kComplete:
        return State::Complete;
    default:
        return State::Unmarked;
    }
}

Status StoreCompletion::markIncomplete(StoreConnection &connection)
{
    return mark(connection, kIncomplete);
}

Status StoreCompletion::markComplete(StoreConnection &connection)
{
    return mark(connection, kComplete);
}

} // namespace tallymere
