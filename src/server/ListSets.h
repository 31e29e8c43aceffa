#pragma once

#include "core/Result.h"
#include "store/StoreConnection.h"

#include <QByteArray>
#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>

namespace tallymere
{

// A level as the API names it: 1 to n for the n lists, n + 1 for the words in
// no list ("Non-List"), n + 2 for the ignored words; 0 is kept for the text
// between words.
struct ApiLevel {
    int level = 0;
    QString label;
    QString color; // "#rrggbb"
};

// A set of level lists the server profiles against: its levels, its profiling
// settings and its base tables, built once and copied into each request's store.
struct ListSet {
    QString name;
    QString label;
    QList<ApiLevel> levels;
    int listCount = 0;
    QString tokenDefinition;
    bool ignoreCase = true;
    QByteArray image; // the serialised store holding the base tables

    // The API level of a store level (0 to n-1 the lists, n ignored, n + 1 out).
    int apiLevel(int storeLevel) const;
    // The API level of the words in no list.
    int nonListLevel() const { return listCount + 1; }
    QJsonArray levelsJson() const;
    // A new store in memory holding the set's base tables; nothing of it touches the disk.
    Result<std::unique_ptr<StoreConnection>> openStore() const;

    // Builds a set from level list files (.txt), in this order, with the
    // settings' profiling values as they are now. The caller holds settingsLock().
    static Result<ListSet> build(const QString &name, const QString &label, const QStringList &listPaths,
        const QStringList &listLabels, bool keepIgnoreLists);
};

// The sets the server offers: the built-in ones under their short names, and
// "server" when a settings file is given.
class ListSets
{
public:
    // Builds every set; fails with the message to show when one cannot be built.
    static Result<ListSets> build(const QString &settingsFile);

    const QList<ListSet> &sets() const { return m_sets; }
    const QString &defaultName() const { return m_defaultName; }
    const ListSet *find(const QString &name) const;

    // Held while the process-wide settings are set up for one build.
    static std::mutex &settingsLock();

private:
    QList<ListSet> m_sets;
    QString m_defaultName;
};

} // namespace tallymere
