/*
 * Checks a set of partial files and merges them into the store. check reads every header and
 * compares each with the first on shard count, list size and the three identities, then refuses
 * any shard that is repeated or missing. merge takes the checked partials one at a time, each
 * attached as "partial" and read in its own transaction. It rebuilds the registry and feeds the
 * counted rows into one ProfileScan, then hands that scan to build_statistics.
 */
#include "statistics/StatsMerge.h"

#include "statistics/ProfileScan.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <QMap>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tallymere
{

namespace StatsMerge
{

namespace
{

// "shard 3 of 4 is missing", or the shards missing, the first ten named.
QString missingShards(const QList<int> &missing, int shards)
{
    // With one shard missing, the message names it. Otherwise, for example with shards 2 and 5 of
    // 8 missing, it reads "2 of the 8 shards are missing (2, 5)". Past ten missing shards, "..."
    // follows the first ten.
    if (missing.size() == 1)
        return QStringLiteral("shard %1 of %2 is missing; nothing was merged").arg(missing.first()).arg(shards);
    QStringList named;
    for (qsizetype i = 0; i < missing.size() && i < 10; ++i)
        named << QString::number(missing.at(i));
    if (missing.size() > 10)
        named << QStringLiteral("...");
    return QStringLiteral("%1 of the %2 shards are missing (%3); nothing was merged")
        .arg(missing.size())
        .arg(shards)
        .arg(named.join(QStringLiteral(", ")));
}

// Attaches a partial for the life of the object.
class Attached
{
public:
    Attached(SQLite::Database &db, const QString &path)
        : m_db(db)
    {
        // The path is bound rather than pasted into the SQL, so its characters are taken as they
        // stand.
        SQLite::Statement attach(db, "ATTACH DATABASE ? AS partial");
        attach.bind(1, path.toStdString());
        attach.exec();
    }
    ~Attached()
    {
        // Errors are swallowed because a destructor must not throw. SQLite refuses DETACH inside
        // an open transaction, which is why merge declares Attached before its Transaction.
        try {
            m_db.exec("DETACH DATABASE partial");
        } catch (const std::exception &) {
            // Detached when the connection closes.
        }
    }
    Attached(const Attached &) = delete;
    Attached &operator=(const Attached &) = delete;

private:
    SQLite::Database &m_db;
};

// The tables the partials carry whole, made anew from the first one.
void takeTables(SQLite::Database &db)
{
    // For each copied table, its CREATE statement is read from the partial's schema. Everything
    // from the first "(" on is reused after "CREATE TABLE main.NAME", and the old table is dropped
    // first. So main ends up with the partial's columns and rows, whatever it held before.
    for (const QString &table : StatsPartial::copiedTables()) {
        const std::string name = table.toStdString();
        SQLite::Statement query(db, "SELECT sql FROM partial.sqlite_master WHERE type = 'table' AND name = ?");
        query.bind(1, name);
        if (!query.executeStep())
            throw std::runtime_error("the partial has no table " + name);
        const std::string sql = query.getColumn(0).getString();
        // The table cannot be dropped while the query still reads the schema.
        query.reset();
        const std::size_t columns = sql.find('(');
        if (columns == std::string::npos)
            throw std::runtime_error("the table " + name + " of the partial has no columns");
        db.exec("DROP TABLE IF EXISTS main." + name);
        db.exec("CREATE TABLE main." + name + ' ' + sql.substr(columns));
        db.exec("INSERT INTO main." + name + " SELECT * FROM partial." + name);
    }
}

// The packed counts of the attached partial, one row each, into
// temp.merge_counts in the order of its texts.
void unpackCounts(SQLite::Database &db)
{
    // The temp table lasts as long as the connection and is emptied for each partial, so it holds
    // one partial's counts at a time.
    db.exec("CREATE TEMP TABLE IF NOT EXISTS merge_counts (text_index INTEGER NOT NULL, group_id INTEGER NOT NULL, "
            "n INTEGER NOT NULL)");
    db.exec("DELETE FROM temp.merge_counts");
    SQLite::Statement texts(db, "SELECT text_index, counts FROM partial.partial_counts ORDER BY text_index");
    SQLite::Statement insert(db, "INSERT INTO temp.merge_counts (text_index, group_id, n) VALUES (?, ?, ?)");
    while (texts.executeStep()) {
        const std::int64_t index = texts.getColumn(0).getInt64();
        const SQLite::Column counts = texts.getColumn(1);
        // Each blob holds one text's (group, rows) pairs as packCount wrote them. Rows are
        // inserted as they are unpacked, so a damaged blob has already added its earlier pairs
        // before the throw; the partial's transaction then undoes them.
        const std::string_view packed(static_cast<const char *>(counts.getBlob()), counts.getBytes());
        const bool whole = StatsPartial::unpackCounts(packed, [&](std::int64_t group, std::int64_t rows) {
            insert.reset();
            insert.bind(1, static_cast<int64_t>(index));
            insert.bind(2, static_cast<int64_t>(group));
            insert.bind(3, static_cast<int64_t>(rows));
            insert.exec();
        });
        if (!whole)
            throw std::runtime_error("the counts of text " + std::to_string(index + 1) + " are damaged");
    }
    // A count of no group would be left out of the join without a word.
    if (db.execAndGet("SELECT COUNT(*) FROM temp.merge_counts c LEFT JOIN partial.partial_groups g "
                      "ON g.group_id = c.group_id WHERE g.group_id IS NULL")
            .getInt64()
        != 0)
        throw std::runtime_error("the partial counts words it does not hold");
}

} // namespace

Result<QList<StatsPartialHeader>> check(const QStringList &paths)
{
    using Checked = Result<QList<StatsPartialHeader>>;
    if (paths.isEmpty())
        return Checked::failure(QStringLiteral("no partial file to merge"));
    QList<StatsPartialHeader> read;
    for (const QString &path : paths) {
        auto header = StatsPartial::read(path);
        if (!header.ok())
            return Checked::failure(header.error());
        read.append(std::move(header).value());
    }
    const StatsPartialHeader &first = read.first();
    // Every header is compared with the first, the first included. The first mismatch met, in the
    // order of paths, is the one given.
    for (const StatsPartialHeader &other : std::as_const(read)) {
        if (other.shards != first.shards)
            return Checked::failure(
                QStringLiteral("'%1' is shard %2 of %3, but '%4' is shard %5 of %6: the partials of one corpus are "
                               "cut into one number of shards")
                    .arg(other.path)
                    .arg(other.shard)
                    .arg(other.shards)
                    .arg(first.path)
                    .arg(first.shard)
                    .arg(first.shards));
        if (other.total != first.total)
            return Checked::failure(QStringLiteral("'%1' was made from a list of %2 texts, but '%3' from a list of %4: "
                                                   "the partials of one corpus are made from one list of texts")
                                        .arg(other.path)
                                        .arg(other.total)
                                        .arg(first.path)
                                        .arg(first.total));
        if (other.textsIdentity != first.textsIdentity)
            return Checked::failure(QStringLiteral("'%1' was made from another list of texts than '%2' (as many "
                                                   "texts, other paths): the partials of one corpus are made from "
                                                   "one list of texts")
                                        .arg(other.path, first.path));
        if (other.listsIdentity != first.listsIdentity)
            return Checked::failure(QStringLiteral("'%1' was made with other level lists than '%2' (%3, against %4)")
                                        .arg(other.path, first.path, other.listNames, first.listNames));
        if (other.settingsIdentity != first.settingsIdentity)
            return Checked::failure(QStringLiteral("'%1' was made with other settings than '%2' (the token definition, "
                                                   "the case or the ignore words differ)")
                                        .arg(other.path, first.path));
    }
    // A QMap keyed by shard catches a repeated shard, and afterwards gives the headers in
    // ascending shard order.
    QMap<int, StatsPartialHeader> byShard;
    for (const StatsPartialHeader &header : std::as_const(read)) {
        if (const auto found = byShard.constFind(header.shard); found != byShard.cend())
            return Checked::failure(QStringLiteral("shard %1 of %2 is given twice, as '%3' and as '%4'")
                                        .arg(header.shard)
                                        .arg(header.shards)
                                        .arg(found->path, header.path));
        byShard.insert(header.shard, header);
    }
    QList<int> missing;
    // read has already kept every shard within 1 to shards. So with no duplicate and none missing,
    // there are exactly shards partials.
    for (int shard = 1; shard <= first.shards; ++shard) {
        if (!byShard.contains(shard))
            missing << shard;
    }
    if (!missing.isEmpty())
        return Checked::failure(missingShards(missing, first.shards));
    return byShard.values();
}

Result<StatsUpdateReport> merge(StoreConnection &connection, const QList<StatsPartialHeader> &partials,
    StatsBuildOptions options, StatsUpdateObserver *observer)
{
    StatsUpdateReport report;
    auto scan = std::make_shared<ProfileScan>();
    SQLite::Database &db = connection.db();
    QString current;
    try {
        // The registry is emptied outside any transaction, before any partial is attached, so the
        // ids below start from an empty table.
        db.exec("DELETE FROM main.file_ids");
        bool first = true;
        for (const StatsPartialHeader &partial : partials) {
            // current names the partial in the error message. It is still empty if the DELETE
            // fails, which gives "the partials".
            current = partial.path;
            // A database is attached outside a transaction; each partial is taken in one.
            const Attached attached(db, partial.path);
            // The Transaction is declared after Attached. So at the end of each pass, or on a
            // throw, it ends first (rolling back unless committed) and only then is the partial
            // detached.
            SQLite::Transaction transaction(db);
            // Only the first partial supplies the level lists and colours; check has made the
            // lists identity of every partial the same.
            if (first)
                takeTables(db);
            first = false;
            // One registry id per text: its index in the whole list, from 1.
            db.exec("INSERT INTO main.file_ids (file_id, file_name, file_path) "
                    "SELECT text_index + 1, file_name, file_path FROM partial.partial_files ORDER BY rowid");
            SQLite::Statement failed(
                db, "SELECT path, error FROM partial.partial_texts WHERE error IS NOT NULL ORDER BY text_index");
            // Unreadable texts reach the report and the observer in text_index order, partial
            // after partial, which is their order in the whole list.
            while (failed.executeStep()) {
                const QString path = QString::fromStdString(failed.getColumn(0).getString());
                const QString error = QString::fromStdString(failed.getColumn(1).getString());
                report.unreadableTexts.append({ path, error });
                if (observer)
                    observer->unreadable(path, error);
            }
            unpackCounts(db);
            // The join gives each count its group's token, headword, level and pos. The text is
            // text_index + 1, the same id the registry row got above. ORDER BY c.rowid keeps the
            // order in which the counts were unpacked.
            scan->addCounted(db,
                "SELECT g.token_lc, g.headword, c.text_index + 1, g.level, g.pos, c.n "
                "FROM temp.merge_counts c JOIN partial.partial_groups g ON g.group_id = c.group_id "
                "ORDER BY c.rowid");
            // Once committed, a partial's registry rows stay, even if a later partial fails the
            // merge.
            transaction.commit();
        }
    } catch (const std::exception &e) {
        const QString what
            = current.isEmpty() ? QStringLiteral("the partials") : QStringLiteral("the partial '%1'").arg(current);
        return Result<StatsUpdateReport>::failure(what + QStringLiteral(" could not be merged: ") + storeErrorText(e)
            + QStringLiteral("; make it again with --shard"));
    }
    // The scan filled from every partial replaces whatever scan the options held, so every builder
    // shares the merged counts.
    options.scan = scan;
    report.builders = build_statistics(connection, options, &report.frequencyTables, observer);
    return report;
}

} // namespace StatsMerge

} // namespace tallymere
