/*
 * Writes one shard's share of a statistics update as a partial file, and reads such files back for
 * a merge. write makes a temporary SQLite file beside the target, attaches it to the store, fills
 * its tables in one transaction through writeTables, and renames it over the target. read checks
 * the file's header mark, format, integrity and metadata against ShardPlan before giving its
 * header. The identity functions hash the inputs that must match across partials, and packCount
 * and unpackCounts are the per-text count encoding that both sides share.
 */
#include "statistics/StatsPartial.h"

#include "config/Settings.h"
#include "statistics/ProfileScan.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryFile>
#include <QtEndian>

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>
#include <tuple>
#include <unordered_map>

namespace tallymere
{

namespace
{

// The metadata keys that read requires. A partial missing any one of them is reported as damaged,
// naming that key.
const char *const kMetaKeys[]
    = { "format", "shard", "shards", "total", "first", "end", "lists_identity", "settings_identity", "list_names" };

// Every value of a query, each with its type, into the hash.
void hashRows(QCryptographicHash &hash, SQLite::Database &db, const std::string &query)
{
    // Each value is written as its SQLite type code, its byte length and its bytes, and each row
    // ends in a newline. So a NULL (type 5) differs from an empty text (type 3), and the values
    // "ab","c" differ from "a","bc".
    SQLite::Statement rows(db, query);
    while (rows.executeStep()) {
        for (int i = 0; i < rows.getColumnCount(); ++i) {
            const SQLite::Column column = rows.getColumn(i);
            const std::string value = column.isNull() ? std::string() : column.getString();
            hash.addData(QByteArrayView(std::to_string(column.getType()) + ':' + std::to_string(value.size()) + ':'));
            hash.addData(QByteArrayView(value.data(), static_cast<qsizetype>(value.size())));
        }
        hash.addData(QByteArrayView("\n"));
    }
}

void hashText(QCryptographicHash &hash, const QString &text)
{
    // A text goes in as its UTF-8 byte count, a colon and the bytes, so "abc" adds "3:abc" and two
    // texts in a row cannot run together.
    const QByteArray bytes = text.toUtf8();
    hash.addData(QByteArray(QByteArray::number(bytes.size()) + QByteArrayView(":") + bytes));
}

// The statement that makes the table of a store in the schema of the partial.
std::string createIn(SQLite::Database &db, const char *from, const char *into, const std::string &table)
{
    SQLite::Statement query(
        db, std::string("SELECT sql FROM ") + from + ".sqlite_master WHERE type = 'table' AND name = ?");
    query.bind(1, table);
    if (!query.executeStep())
        throw std::runtime_error("the store has no table " + table);
    // Everything from the first "(" on is kept, so "CREATE TABLE t (a, b)" read from main becomes
    // "CREATE TABLE partial.t (a, b)".
    const std::string sql = query.getColumn(0).getString();
    const std::size_t columns = sql.find('(');
    if (columns == std::string::npos)
        throw std::runtime_error("the table " + table + " has no columns");
    return std::string("CREATE TABLE ") + into + '.' + table + ' ' + sql.substr(columns);
}

// The key of one counted group. Each field is an id from the scan's pools, except level, which is
// the level itself or kNoLevel. operator< compares field by field so the key can index a std::map.
struct GroupKey {
    int token;
    int headword;
    std::int64_t level;
    int pos;
    bool operator<(const GroupKey &other) const
    {
        return std::tie(token, headword, level, pos) < std::tie(other.token, other.headword, other.level, other.pos);
    }
};

// Writes the tables of the partial, attached as "partial", from the store.
void writeTables(
    SQLite::Database &db, const StatsPartialHeader &header, const QStringList &paths, const ListReadErrors &unreadable)
{
    // partial_meta's value column has no type, so each key keeps the integer or text it was bound
    // with. text_index in the other tables is a position in the whole list, counted from 0.
    db.exec("CREATE TABLE partial.partial_meta (key TEXT PRIMARY KEY, value) WITHOUT ROWID");
    db.exec("CREATE TABLE partial.partial_texts (text_index INTEGER PRIMARY KEY, path TEXT NOT NULL, error TEXT)");
    db.exec("CREATE TABLE partial.partial_files (text_index INTEGER NOT NULL, file_name TEXT NOT NULL, "
            "file_path TEXT NOT NULL)");
    db.exec("CREATE TABLE partial.partial_groups (group_id INTEGER PRIMARY KEY, token_lc TEXT NOT NULL, "
            "headword TEXT, level INTEGER, pos TEXT)");
    db.exec("CREATE TABLE partial.partial_counts (text_index INTEGER PRIMARY KEY, counts BLOB NOT NULL)");

    SQLite::Statement meta(db, "INSERT INTO partial.partial_meta (key, value) VALUES (?, ?)");
    // put rebinds one reused statement per key; value is an integer or a std::string.
    const auto put = [&meta](const char *key, const auto &value) {
        meta.reset();
        meta.bind(1, key);
        meta.bind(2, value);
        meta.exec();
    };
    put("format", StatsPartial::kFormatVersion);
    put("shard", header.shard);
    put("shards", header.shards);
    put("total", static_cast<int64_t>(header.total));
    put("first", static_cast<int64_t>(header.first));
    put("end", static_cast<int64_t>(header.end));
    put("texts_identity", header.textsIdentity.toStdString());
    put("lists_identity", header.listsIdentity.toStdString());
    put("settings_identity", header.settingsIdentity.toStdString());
    put("list_names", header.listNames.toStdString());

    // Failures are looked up by path. If a path is given twice, the later error is kept.
    QHash<QString, QString> errors;
    for (const ListReadError &failure : unreadable)
        errors.insert(failure.path, failure.error);
    QHash<QString, qint64> indexOf;
    SQLite::Statement text(db, "INSERT INTO partial.partial_texts (text_index, path, error) VALUES (?, ?, ?)");
    for (qsizetype i = 0; i < paths.size(); ++i) {
        // Texts are numbered by their place in the whole list: with first 3, the shard's texts i =
        // 0, 1, 2 become 3, 4, 5.
        const qint64 index = header.first + i;
        indexOf.insert(paths.at(i), index);
        text.reset();
        text.bind(1, static_cast<int64_t>(index));
        text.bind(2, paths.at(i).toStdString());
        if (const auto found = errors.constFind(paths.at(i)); found != errors.cend())
            text.bind(3, found->toStdString());
        else
            text.bind(3);
        text.exec();
    }

    // The registry rows of the shard's texts, and each id's text as the scan keys it.
    std::unordered_map<std::string, std::int64_t> textOfFile;
    {
        SQLite::Statement files(db, "SELECT file_id, file_name, file_path FROM main.file_ids ORDER BY rowid");
        SQLite::Statement insert(
            db, "INSERT INTO partial.partial_files (text_index, file_name, file_path) VALUES (?, ?, ?)");
        // Only registry rows whose path is one of the shard's texts are carried over. Each such
        // file's scan key is mapped to its text index, so the scan's rows can be placed below.
        while (files.executeStep()) {
            const QString filePath = QString::fromStdString(files.getColumn(2).getString());
            const auto found = indexOf.constFind(filePath);
            if (found == indexOf.cend())
                continue;
            textOfFile.emplace(ProfileScan::fileKey(files.getColumn(0)), *found);
            insert.reset();
            insert.bind(1, static_cast<int64_t>(*found));
            insert.bind(2, files.getColumn(1).getString());
            insert.bind(3, files.getColumn(2).getString());
            insert.exec();
        }
    }

    // The copied tables go across whole, with the store's own column definitions.
    for (const QString &table : StatsPartial::copiedTables()) {
        const std::string name = table.toStdString();
        db.exec(createIn(db, "main", "partial", name));
        db.exec("INSERT INTO partial." + name + " SELECT * FROM main." + name);
    }

    // The counted rows, text by text in the order the scan meets them.
    ProfileScan scan;
    std::map<GroupKey, std::int64_t> groups;
    std::map<std::int64_t, std::string> packed;
    SQLite::Statement group(
        db, "INSERT INTO partial.partial_groups (group_id, token_lc, headword, level, pos) VALUES (?, ?, ?, ?, ?)");
    // The scan calls back once for each counted row, with its count.
    scan.run(db, [&](const ProfileScan::Row &row, std::int64_t rows) {
        const auto file = textOfFile.find(scan.files.text(row.file));
        if (file == textOfFile.end())
            return; // rows of no text of the shard: nothing a table of it counts
        const GroupKey key { row.token, row.headword, row.level, row.pos };
        auto found = groups.find(key);
        if (found == groups.end()) {
            // Ids are given from 1 in the order groups are first met, so the first new group is 1
            // and the next 2. Each group's row is written once, when it is first seen.
            const auto id = static_cast<std::int64_t>(groups.size()) + 1;
            found = groups.emplace(key, id).first;
            group.reset();
            group.bind(1, static_cast<int64_t>(id));
            group.bind(2, scan.tokens.text(row.token));
            bindPooled(group, 3, scan.headwords, row.headword);
            // kNoLevel is stored as NULL, not as its own number.
            if (row.level == ProfileScan::kNoLevel)
                group.bind(4);
            else
                group.bind(4, static_cast<int64_t>(row.level));
            bindPooled(group, 5, scan.poses, row.pos);
            group.exec();
        }
        // packed[index] creates an empty blob on a text's first row; each row then appends one
        // (group, rows) pair to it.
        StatsPartial::packCount(packed[file->second], found->second, rows);
    });
    SQLite::Statement count(db, "INSERT INTO partial.partial_counts (text_index, counts) VALUES (?, ?)");
    // packed is a std::map, so texts go in by ascending index. A shard text with no counted rows
    // gets no partial_counts row.
    for (const auto &[index, counts] : packed) {
        count.reset();
        count.bind(1, static_cast<int64_t>(index));
        // counts stays unchanged in packed until exec has run, which bindNoCopy needs.
        count.bindNoCopy(2, counts.data(), static_cast<int>(counts.size()));
        count.exec();
    }
}

std::filesystem::path fsPath(const QString &path)
{
    // The path is built from UTF-16, so a name outside the local 8-bit encoding keeps its
    // characters.
    return std::filesystem::path(path.toStdU16String());
}

} // namespace

const QStringList &StatsPartial::copiedTables()
{
    // Built once, on the first call, and shared by writeTables and the merge.
    static const QStringList tables { QStringLiteral("level_lists"), QStringLiteral("level_colors") };
    return tables;
}

void StatsPartial::packCount(std::string &packed, std::int64_t group, std::int64_t rows)
{
    for (auto value : { static_cast<std::uint64_t>(group), static_cast<std::uint64_t>(rows) }) {
        while (value >= 0x80) {
            packed.push_back(static_cast<char>((value & 0x7F) | 0x80));
            value >>= 7;
        }
        packed.push_back(static_cast<char>(value));
    }
}

bool StatsPartial::unpackCounts(
    std::string_view packed, const std::function<void(std::int64_t group, std::int64_t rows)> &take)
{
    std::size_t at = 0;
    // next reads one value from at most nine bytes (shifts 0 to 56), stopping at the first byte
    // without the top bit. It fails if the bytes run out, if a tenth byte would be needed, or if
    // the value is below 1.
    const auto next = [&packed, &at](std::int64_t &value) {
        std::uint64_t number = 0;
        for (int shift = 0; shift < 63; shift += 7) {
            if (at == packed.size())
                return false;
            const auto byte = static_cast<unsigned char>(packed[at++]);
            number |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
            if (!(byte & 0x80)) {
                value = static_cast<std::int64_t>(number);
                return value >= 1;
            }
        }
        return false;
    };
    // An empty blob gives no pair and returns true. A blob that ends inside a pair returns false,
    // after take has already had the pairs before it.
    while (at < packed.size()) {
        std::int64_t group = 0;
        std::int64_t rows = 0;
        if (!next(group) || !next(rows))
            return false;
        take(group, rows);
    }
    return true;
}

Status StatsPartial::write(StoreConnection &store, const StatsPartialHeader &header, const QStringList &paths,
    const ListReadErrors &unreadable, const QString &path)
{
    const QFileInfo target(path);
    // The temporary sits beside the target, named after it plus a random suffix, so the final
    // rename stays within one folder.
    QTemporaryFile file(target.absoluteDir().filePath(target.fileName() + QStringLiteral(".XXXXXX")));
    if (!file.open())
        return Status::failure(file.errorString());
    // Opening creates the file. It is closed at once so SQLite can open it by name, while
    // QTemporaryFile still removes it on any early return.
    file.close();
    SQLite::Database &db = store.db();
    bool attached = false;
    try {
        SQLite::Statement attach(db, "ATTACH DATABASE ? AS partial");
        attach.bind(1, file.fileName().toStdString());
        attach.exec();
        attached = true;
        // No journal is kept: the file is scratch until it is renamed, and a failed write leaves
        // only a temporary that is removed.
        db.exec("PRAGMA partial.journal_mode = OFF");
        // The application id and user_version are what read checks first, to recognise a partial
        // and its format.
        db.exec("PRAGMA partial.application_id = " + std::to_string(kApplicationId));
        db.exec("PRAGMA partial.user_version = " + std::to_string(kFormatVersion));
        SQLite::Transaction transaction(db);
        writeTables(db, header, paths, unreadable);
        transaction.commit();
        // The partial is detached before the rename, so the store no longer holds the file when it
        // is moved.
        db.exec("DETACH DATABASE partial");
        attached = false;
    } catch (const std::exception &e) {
        if (attached) {
            try {
                db.exec("DETACH DATABASE partial");
            } catch (const std::exception &) {
                // The store is still usable; the file is removed with the temporary.
            }
        }
        return Status::failure(storeErrorText(e));
    }
    std::error_code code;
    // std::filesystem::rename replaces any file already at path. Only once it succeeds is the
    // temporary kept from being removed.
    std::filesystem::rename(fsPath(file.fileName()), fsPath(path), code);
    if (code)
        return Status::failure(QString::fromLocal8Bit(code.message()));
    file.setAutoRemove(false);
    return Status();
}

Result<StatsPartialHeader> StatsPartial::read(const QString &path)
{
    using Failure = Result<StatsPartialHeader>;
    const QFileInfo info(path);
    if (!info.exists())
        return Failure::failure(QStringLiteral("cannot read the partial '%1': there is no such file").arg(path));
    if (!info.isFile())
        return Failure::failure(QStringLiteral("cannot read the partial '%1': it is not a file").arg(path));
    const QString notOurs
        = QStringLiteral("'%1' is not a partial file (one that stats --shard writes); nothing was merged").arg(path);
    // The mark is read from the file's header, so that a partial cut short
    // is told from a file of another kind.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Failure::failure(QStringLiteral("cannot read the partial '%1': %2").arg(path, file.errorString()));
    // A SQLite file's header is its first 100 bytes. It starts with "SQLite format 3" and a zero
    // byte, and holds the application id big-endian at offset 68. A shorter file, or one with
    // another mark or id, is not a partial; one cut short past its header is caught by
    // integrity_check below.
    const QByteArray head = file.read(100);
    file.close();
    if (head.size() < 100 || !head.startsWith(QByteArrayView("SQLite format 3\0", 16))
        || qFromBigEndian<std::int32_t>(head.constData() + 68) != kApplicationId)
        return Failure::failure(notOurs);
    const auto damaged = [&path](const QString &why) {
        return Failure::failure(
            QStringLiteral("the partial '%1' is damaged (%2); make it again with --shard").arg(path, why.simplified()));
    };
    try {
        const auto db = std::make_unique<SQLite::Database>(path.toStdString(), SQLite::OPEN_READONLY);
        // The format is checked before integrity, so a partial of another format is reported as
        // such rather than as damaged.
        const int format = db->execAndGet("PRAGMA user_version").getInt();
        if (format != kFormatVersion)
            return Failure::failure(
                QStringLiteral("the partial '%1' is of format %2; this tallymere-cli reads format %3 only")
                    .arg(path)
                    .arg(format)
                    .arg(kFormatVersion));
        SQLite::Statement check(*db, "PRAGMA integrity_check");
        // integrity_check gives the single row "ok" when the file is whole, and otherwise rows
        // describing the problems; the first of those is reported.
        while (check.executeStep()) {
            const QString line = QString::fromStdString(check.getColumn(0).getString());
            if (line != QLatin1String("ok"))
                return damaged(line);
        }
        StatsPartialHeader header;
        header.path = path;
        SQLite::Statement meta(*db, "SELECT key, value FROM partial_meta");
        QHash<QString, QVariant> values;
        while (meta.executeStep())
            values.insert(
                QString::fromStdString(meta.getColumn(0).getString()), StoreConnection::columnValue(meta.getColumn(1)));
        for (const char *key : kMetaKeys) {
            if (!values.contains(QLatin1String(key)))
                return damaged(QStringLiteral("it has no %1").arg(QLatin1String(key)));
        }
        header.shard = values.value(QStringLiteral("shard")).toInt();
        header.shards = values.value(QStringLiteral("shards")).toInt();
        header.total = values.value(QStringLiteral("total")).toLongLong();
        header.first = values.value(QStringLiteral("first")).toLongLong();
        header.end = values.value(QStringLiteral("end")).toLongLong();
        header.textsIdentity = values.value(QStringLiteral("texts_identity")).toString();
        header.listsIdentity = values.value(QStringLiteral("lists_identity")).toString();
        header.settingsIdentity = values.value(QStringLiteral("settings_identity")).toString();
        header.listNames = values.value(QStringLiteral("list_names")).toString();
        // The shard and shard count must meet the same bounds that parse enforces, and total must
        // not be negative, before a ShardPlan is built from them.
        if (header.shards < 1 || header.shards > ShardPlan::kMaxShards || header.shard < 1
            || header.shard > header.shards || header.total < 0)
            return damaged(QStringLiteral("its shard is not one of its shards"));
        const ShardPlan plan(header.shard, header.shards);
        const qint64 texts = db->execAndGet("SELECT COUNT(*) FROM partial_texts").getInt64();
        // first and end must be shard K's boundaries for total, and partial_texts must hold end -
        // first rows. For example, shard 2 of 3 over 10 texts needs first 3, end 6 and three rows.
        if (header.first != plan.begin(header.total) || header.end != plan.end(header.total)
            || texts != header.end - header.first)
            return damaged(
                QStringLiteral("its texts are not those of shard %1 of %2").arg(header.shard).arg(header.shards));
        return header;
    } catch (const std::exception &e) {
        // Any store error while the file is read, such as a missing table, reports the file as
        // damaged.
        return damaged(storeErrorText(e));
    }
}

QString StatsPartial::listsIdentity(StoreConnection &store)
{
    // Rows are hashed in rowid order, so the same lists read in another order give another
    // identity.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Where a list was read from changes no table: its path is left out.
    hashRows(hash, store.db(), "SELECT type, pos, headword, list_id, list_name FROM level_lists ORDER BY rowid");
    return QString::fromLatin1(hash.result().toHex());
}

QString StatsPartial::settingsIdentity(StoreConnection &store, const QString &tokenDefinition)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hashText(hash, tokenDefinition);
    hashText(hash, Settings::IGNORE_CASE ? QStringLiteral("ignore case") : QStringLiteral("case-sensitive"));
    // The ignore words are sorted and preceded by their count, so their order does not change the
    // identity but their number and spelling do.
    QStringList ignored(Settings::IGNORE_LIST.cbegin(), Settings::IGNORE_LIST.cend());
    std::sort(ignored.begin(), ignored.end());
    hashText(hash, QString::number(ignored.size()));
    for (const QString &word : std::as_const(ignored))
        hashText(hash, word);
    // The highest level in level_colors goes in as well.
    hashRows(hash, store.db(), "SELECT MAX(level) FROM level_colors");
    return QString::fromLatin1(hash.result().toHex());
}

QString StatsPartial::textsIdentity(const QStringList &paths)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The paths are hashed in order, so the same texts in another order give another identity.
    for (const QString &path : paths)
        hashText(hash, path);
    return QString::fromLatin1(hash.result().toHex());
}

QString StatsPartial::listNames(StoreConnection &store)
{
    QStringList names;
    // One name for each list_id, in list_id order, joined by ", ".
    SQLite::Statement lists(store.db(), "SELECT list_name FROM level_lists GROUP BY list_id ORDER BY list_id");
    while (lists.executeStep())
        names << QString::fromStdString(lists.getColumn(0).getString());
    return names.join(QStringLiteral(", "));
}

} // namespace tallymere
