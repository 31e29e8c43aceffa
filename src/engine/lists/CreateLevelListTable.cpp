/*
 * Rebuilds the SQLite table level_lists and reads it back. start first reads the master list and
 * each level list file and merges each level list with the master families. Then, in one immediate
 * transaction, it empties the table and writes one row per form of each list, numbered by the
 * list's position in LEVEL_LISTS. The ignore words follow, sorted, under the next number. Both
 * getters read the rows in insertion order; get_level_list_groups also groups them into families.
 */
#include "lists/CreateLevelListTable.h"

#include "config/Settings.h"
#include "core/CodePointOrder.h"
#include "core/RebuildCounter.h"
#include "documents/PlainTextReader.h"
#include "lists/LevelListParser.h"
#include "store/FileIdAllocator.h"

#include <QHash>

#include <SQLiteCpp/Transaction.h>

#include <algorithm>

namespace tallymere
{

namespace
{
// One level list file as read: its path and its forms mapped to headwords. The map is empty when
// the file could not be read.
struct LoadedList {
    QString path;
    FamilyMap families;
};

// Reuses one prepared INSERT for every row. reset clears the previous step before the new values
// are bound, and pos is always bound as NULL for these rows.
void insertRow(SQLite::Statement &insert, const QString &type, const QString &headword, int listId,
    const QString &listName, const QString &listPath)
{
    insert.reset();
    insert.bind(1, type.toStdString());
    insert.bind(2);
    insert.bind(3, headword.toStdString());
    insert.bind(4, listId);
    insert.bind(5, listName.toStdString());
    insert.bind(6, listPath.toStdString());
    insert.exec();
}
} // namespace

CreateLevelListTable::CreateLevelListTable(StoreConnection &connection, QObject *parent)
    : Notifier(parent)
    , m_connection(connection)
{
}

Result<ListReadErrors> CreateLevelListTable::start()
{
    beginOperation();
    RebuildCounter::add(RebuildCounter::Rebuild::LevelLists);
    ListReadErrors errors;

    // The files are read before the transaction, so the store stays locked only
    // while the rows are written.
    MasterList master;
    // An empty MASTER_LIST path or an unreadable master file leaves master empty, so loadLevelList
    // keeps each list's own headwords.
    if (!Settings::MASTER_LIST.isEmpty()) {
        const DocumentContent content = readPlainText(Settings::MASTER_LIST);
        if (content.error.isEmpty())
            master = LevelListParser::readMasterList(content.text);
        else
            errors.append({ Settings::MASTER_LIST, content.error });
    }
    QList<LoadedList> lists;
    for (const QString &path : std::as_const(Settings::LEVEL_LISTS)) {
        const DocumentContent content = readPlainText(path);
        if (!content.error.isEmpty())
            errors.append({ path, content.error });
        // An unreadable list still gets an entry with an empty map, so list ids stay equal to
        // positions in LEVEL_LISTS. With three paths the lists get ids 0, 1 and 2 even when the
        // second fails.
        lists.append({ path,
            content.error.isEmpty() ? LevelListParser::loadLevelList(content.text, Settings::IGNORE_CASE, master)
                                    : FamilyMap() });
    }
    QStringList ignoreWords(Settings::IGNORE_LIST.cbegin(), Settings::IGNORE_LIST.cend());
    // The set's iteration order is not fixed, so sorting by code point makes the ignore rows come
    // out in the same order on every rebuild.
    std::sort(ignoreWords.begin(), ignoreWords.end(), codePointLess);

    QString storeError;
    try {
        // An immediate transaction takes the write lock at once. If anything below throws, the
        // transaction rolls back as it goes out of scope, and the previous rows of level_lists
        // stay in place.
        SQLite::Transaction transaction(m_connection.db(), SQLite::TransactionBehavior::IMMEDIATE);
        m_connection.db().exec("CREATE TABLE IF NOT EXISTS level_lists (type TEXT NOT NULL, pos TEXT, "
                               "headword TEXT NOT NULL, list_id INTEGER NOT NULL, list_name TEXT NOT NULL, "
                               "list_path TEXT NOT NULL)");
        m_connection.db().exec("DELETE FROM level_lists");
        SQLite::Statement insert(m_connection.db(),
            "INSERT INTO level_lists (type, pos, headword, list_id, list_name, list_path) "
            "VALUES (?, ?, ?, ?, ?, ?)");
        for (int listId = 0; listId < lists.size(); ++listId) {
            const LoadedList &list = lists.at(listId);
            const QString name = registeredFileName(list.path);
            for (const auto &[form, headword] : list.families.entries())
                insertRow(insert, form, headword, listId, name, list.path);
        }
        const QString ignoreName = QStringLiteral("ignore_list");
        // The ignore set comes after the level lists: with three lists it gets id 3. Each ignore
        // word is both its own type and its own headword.
        const int ignoreId = static_cast<int>(lists.size());
        for (const QString &word : std::as_const(ignoreWords))
            insertRow(insert, word, word, ignoreId, ignoreName, ignoreName);
        transaction.commit();
    } catch (const std::exception &e) {
        storeError = storeErrorText(e);
    }
    endOperation();
    if (!storeError.isEmpty())
        return Result<ListReadErrors>::failure(storeError);
    return errors;
}

Result<QStringList> CreateLevelListTable::get_level_list_types()
{
    const auto rows = m_connection.rows(QStringLiteral("SELECT type FROM level_lists ORDER BY rowid"));
    if (!rows.ok())
        return Result<QStringList>::failure(rows.error());
    QStringList types;
    types.reserve(rows->size());
    for (const Row &row : *rows)
        types.append(row.value(QStringLiteral("type")).toString());
    return types;
}

Result<std::optional<Rows>> CreateLevelListTable::get_level_list_groups()
{
    const auto rows = m_connection.rows(
        QStringLiteral("SELECT type, headword, list_id, list_name, list_path FROM level_lists ORDER BY rowid"));
    if (!rows.ok())
        return Result<std::optional<Rows>>::failure(rows.error());
    if (rows->isEmpty())
        return std::optional<Rows>();

    struct Group {
        qint64 listId;
        QString listName;
        QString listPath;
        QString headword;
        QStringList members;
    };
    QList<Group> groups;
    // Maps each (list_id, headword) pair to its group's index. A family's forms are therefore
    // collected in rowid order, however the rows are spread out.
    QHash<QPair<qint64, QString>, qsizetype> index;
    for (const Row &row : *rows) {
        const qint64 listId = row.value(QStringLiteral("list_id")).toLongLong();
        const QString headword = row.value(QStringLiteral("headword")).toString();
        const auto key = qMakePair(listId, headword);
        auto known = index.constFind(key);
        if (known == index.constEnd()) {
            known = index.insert(key, groups.size());
            groups.append({ listId, row.value(QStringLiteral("list_name")).toString(),
                row.value(QStringLiteral("list_path")).toString(), headword, {} });
        }
        groups[*known].members.append(row.value(QStringLiteral("type")).toString());
    }
    // Example with rows of type, headword and list id: (run, run, 0), (ran, run, 0), (a, a, 0).
    // These give the group a with members "a", then the group run with "run" and "ran" joined by a
    // tab.
    std::stable_sort(groups.begin(), groups.end(), [](const Group &a, const Group &b) {
        if (a.listId != b.listId)
            return a.listId < b.listId;
        return codePointLess(a.headword, b.headword);
    });
    Rows result;
    result.reserve(groups.size());
    for (const Group &group : std::as_const(groups)) {
        result.append(
            Row { { QStringLiteral("list_id"), group.listId }, { QStringLiteral("list_name"), group.listName },
                { QStringLiteral("list_path"), group.listPath }, { QStringLiteral("headword"), group.headword },
                { QStringLiteral("members"), group.members.join(QLatin1Char('\t')) } });
    }
    return std::optional<Rows>(result);
}

} // namespace tallymere
