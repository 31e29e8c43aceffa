#pragma once

#include "store/StoreConnection.h"

#include <QHash>
#include <QPair>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

#include "TestSupport.h"

using namespace tallymere;

// A small store filled directly: the registry and the colour table through
// their managers, level_lists and profile with the same columns as the
// application's own tables, and texts tagged as the profiler tags them.
class StatsFixture
{
public:
    // A store with n reference lists (levels 0..n-1, ignore list n, out-of-list n+1).
    explicit StatsFixture(int listCount);

    StoreConnection &store() { return *m_store; }
    int outLevel() const { return m_listCount + 1; }

    // One family of a list: the headword and its forms (the headword included when wanted).
    void addFamily(int listId, const QString &listName, const QString &headword, const QStringList &forms);
    // Registers a path in file_ids and gives its id.
    QVariant registerText(const QString &path);
    // Stores the tokens of a text under an id, each tagged with the level and
    // headword of the first list holding its lower-cased form, and an offset-0 row.
    void addText(const QVariant &fileId, const QStringList &tokens, const QString &leading = QStringLiteral(" "));
    // Shortcut: registers the path and adds its tokens.
    QVariant addFile(const QString &path, const QStringList &tokens);

    // Runs a query and gives its rows as lists of values in column order, as texts.
    QList<QStringList> table(const QString &sql);
    void exec(const QString &sql);

private:
    QTemporaryDir m_dir;
    std::unique_ptr<StoreConnection> m_store;
    int m_listCount;
    QHash<QString, QPair<int, QString>> m_tags; // form -> (level, headword), first list wins
};

// Settings for profiling against one level list, "go went", written into folder:
// no master list, no ignore list, one colour per level.
void useOneListSettings(const QString &folder);

// Texts from literals, for expected rows.
using TestSupport::cells;
using TestSupport::texts;

// A token list made of words repeated: {{"the", 3}, {"cat", 1}} gives the, the, the, cat.
QStringList repeated(const QList<QPair<QString, int>> &counts);
