/*
 * Builds a type or headword frequency table, described by a Shape, in one of three ways. SQL can
 * fill a scratch table and then the store table, followed by one UPDATE per registered text. The
 * shared profile scan can be grouped in memory and written with prepared inserts. Or the scan's
 * counts can be kept only as a FrequencyTable in memory. reset() decides which, from the route,
 * the in-memory and in-store settings and the store's column limit, and creates the table to
 * match. populateTable() must follow reset(), since it reads the m_rowsInStore that reset() sets.
 */
#include "statistics/FrequencyTableBuilder.h"

#include "statistics/ProfileScan.h"
#include "statistics/RowBatchInsert.h"
#include "store/FileHashTableManager.h"

#include <sqlite3.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include <string>

namespace tallymere
{

namespace
{
// Gives the UTF-8 bytes of a QString, used to build SQL text.
std::string text(const QString &value)
{
    return value.toStdString();
}

// One scratch row: the item id, the type's headword id (kNull in the headword table) and the
// scan's file index.
struct GroupKey {
    int item;
    int headword;
    int file;
    bool operator==(const GroupKey &other) const = default;
};

struct GroupKeyHash {
    // Mixes the three fields by multiply-and-xor, then folds the high bits into the low ones.
    std::size_t operator()(const GroupKey &key) const
    {
        std::uint64_t h = static_cast<std::uint32_t>(key.item);
        h = h * 0x9E3779B97F4A7C15ULL ^ static_cast<std::uint32_t>(key.headword);
        h = h * 0x9E3779B97F4A7C15ULL ^ static_cast<std::uint32_t>(key.file);
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

// Gives the lower of two levels, where kNoLevel means none. A level and none give the level; two
// nones give none.
std::int64_t lowerLevel(std::int64_t a, std::int64_t b)
{
    if (a == ProfileScan::kNoLevel)
        return b;
    if (b == ProfileScan::kNoLevel)
        return a;
    return std::min(a, b);
}
} // namespace

// The groups of the scratch table, in the order first met.
struct FrequencyTableBuilder::Counted {
    struct Group {
        GroupKey key;
        qint64 count = 0;
        std::int64_t level = ProfileScan::kNoLevel;
    };
    // The scan is held here because every group key is made of ids into its pools.
    std::shared_ptr<ProfileScan> scan;
    std::vector<Group> groups;
};

Status FrequencyTableBuilder::fillScratchInOnePass(Counted &counted)
{
    return step([&](SQLite::Database &db) {
        std::unordered_map<GroupKey, std::size_t, GroupKeyHash> index;
        const bool byType = m_shape.byType;
        counted.scan = profileScan();
        // Groups rows by (item, headword, file) in first-met order, summing counts and keeping the
        // lowest level. In the headword table the headword slot is always kNull, so items group by
        // headword and file alone.
        counted.scan->run(db, [&](const ProfileScan::Row &row, std::int64_t count) {
            const GroupKey key { byType ? row.token : row.headword, byType ? row.headword : ProfileScan::kNull,
                row.file };
            const auto [found, added] = index.try_emplace(key, counted.groups.size());
            if (added)
                counted.groups.push_back({ key, 0, ProfileScan::kNoLevel });
            Counted::Group &group = counted.groups[found->second];
            group.count += count;
            group.level = lowerLevel(group.level, row.level);
        });
        // With no rows going to the store, only the in-memory groups are needed and the scratch
        // table is not written.
        if (!m_rowsInStore)
            return;
        const ProfileScan &scan = *counted.scan;
        RowBatchInsert insert(db,
            byType ? "INSERT INTO temp_token_counts (token_lc, headword, file_count, file_id, level)"
                   : "INSERT INTO temp_headword_counts (headword, file_count, file_id, level)",
            byType ? 5 : 4);
        const auto bindText = [&insert](const ProfileScan::Pool &pool, int id) {
            if (id == ProfileScan::kNull)
                insert.bindNull();
            else
                insert.bindText(pool.text(id));
        };
        // Each file id as the value it was read as, worked out once.
        struct FileValue {
            char kind;
            std::int64_t number = 0;
            double real = 0;
            std::string_view text;
        };
        std::vector<FileValue> fileValues;
        for (int file = 0; file < scan.files.size(); ++file) {
            const std::string &key = scan.files.text(file);
            // A file key is a kind letter followed by the value: 'i' plus an integer, 'f' plus a
            // real or 't' plus text. An empty key or any other letter binds null. Key i42 binds
            // the integer 42, so the scratch file_id keeps the kind the key was read as.
            FileValue value { key.empty() ? 'n' : key.front(), 0, 0, {} };
            const std::string rest = key.empty() ? std::string() : key.substr(1);
            if (value.kind == 'i')
                value.number = std::stoll(rest);
            else if (value.kind == 'f')
                value.real = std::stod(rest);
            else if (value.kind == 't')
                value.text = std::string_view(key).substr(1);
            fileValues.push_back(value);
        }
        // Values bind in the scratch column order: item, headword (types only), file_count,
        // file_id, level.
        for (const Counted::Group &group : counted.groups) {
            if (byType) {
                bindText(scan.tokens, group.key.item);
                bindText(scan.headwords, group.key.headword);
            } else {
                bindText(scan.headwords, group.key.item);
            }
            insert.bindInt(group.count);
            const FileValue &file = fileValues[static_cast<std::size_t>(group.key.file)];
            switch (file.kind) {
            case 'i':
                insert.bindInt(file.number);
                break;
            case 'f':
                insert.bindReal(file.real);
                break;
            case 't':
                insert.bindText(file.text);
                break;
            default:
                insert.bindNull();
                break;
            }
            if (group.level == ProfileScan::kNoLevel)
                insert.bindNull();
            else
                insert.bindInt(group.level);
            insert.endRow();
        }
        insert.finish();
    });
}

// Folds the groups into one row per item. Each row gets the headword with the smallest text, the
// lowest level, freq as the sum of all its groups, and per-text counts.
std::shared_ptr<FrequencyTable> FrequencyTableBuilder::countedTable(const Counted &counted, const Rows &files) const
{
    const ProfileScan &scan = *counted.scan;
    const ProfileScan::Pool &items = m_shape.byType ? scan.tokens : scan.headwords;
    struct Item {
        int item;
        int headword = ProfileScan::kNull;
        std::int64_t level = ProfileScan::kNoLevel;
        qint64 freq = 0;
        qint64 range = 0;
        // The count of each group by text; then, sorted by text, only the
        // first group's count in each text.
        std::vector<std::pair<int, qint64>> perFile;
    };
    std::vector<Item> rows;
    std::unordered_map<int, std::size_t> byItem;
    for (const Counted::Group &group : counted.groups) {
        const auto [found, added] = byItem.try_emplace(group.key.item, rows.size());
        if (added)
            rows.push_back(Item { group.key.item, ProfileScan::kNull, ProfileScan::kNoLevel, 0, 0, {} });
        Item &item = rows[found->second];
        const int headword = group.key.headword;
        if (headword != ProfileScan::kNull
            && (item.headword == ProfileScan::kNull
                || scan.headwords.text(headword) < scan.headwords.text(item.headword)))
            item.headword = headword;
        item.level = lowerLevel(item.level, group.level);
        item.freq += group.count;
        item.perFile.emplace_back(group.key.file, group.count);
    }
    const auto byFile
        = [](const std::pair<int, qint64> &a, const std::pair<int, qint64> &b) { return a.first < b.first; };
    // A stable sort by text followed by unique keeps only the first-met group's count in each
    // text, and range is the number of texts. Example: type x with groups (text 0, headword A, 3),
    // (text 1, A, 2) and (text 0, B, 1) gets perFile (0, 3), (1, 2), freq 6 and range 2.
    for (Item &item : rows) {
        std::stable_sort(item.perFile.begin(), item.perFile.end(), byFile);
        item.perFile.erase(std::unique(item.perFile.begin(), item.perFile.end(),
                               [](const auto &a, const auto &b) { return a.first == b.first; }),
            item.perFile.end());
        item.range = static_cast<qint64>(item.perFile.size());
    }
    // Most frequent first; equal frequencies in byte (code-point) order, null first.
    std::sort(rows.begin(), rows.end(), [&items](const Item &a, const Item &b) {
        if (a.freq != b.freq)
            return a.freq > b.freq;
        // A null item sorts before any text, and two nulls compare equal.
        if (a.item == ProfileScan::kNull || b.item == ProfileScan::kNull)
            return a.item == ProfileScan::kNull && b.item != ProfileScan::kNull;
        return items.text(a.item) < items.text(b.item);
    });

    // Column k belongs to the k-th registered text in path order; a null
    // item never matches one. A text registered twice has two columns.
    const int columns = static_cast<int>(files.size());
    std::vector<std::vector<int>> columnsOfFile(static_cast<std::size_t>(scan.files.size()));
    for (int k = 0; k < columns; ++k) {
        // Each registry id is turned into the scan's key form (n, t plus text, or i plus integer)
        // to find its scan file. An id 7 becomes key i7. A registered text that the scan never met
        // gets no counts.
        const QVariant id = files.at(k).value(QStringLiteral("file_id"));
        std::string key;
        if (id.isNull())
            key.push_back('n');
        else if (id.typeId() == QMetaType::QString)
            key = std::string("t").append(id.toString().toStdString());
        else if (id.typeId() == QMetaType::Double)
            continue; // no text is stored under a real id
        else
            key = std::string("i").append(std::to_string(id.toLongLong()));
        const int file = scan.files.find(key);
        if (file != ProfileScan::kNull)
            columnsOfFile[static_cast<std::size_t>(file)].push_back(k);
    }
    auto table = std::make_shared<FrequencyTable>(QString::fromLatin1(m_shape.table), m_shape.byType, columns);
    table->rows().reserve(rows.size());
    const auto textOf = [](const ProfileScan::Pool &pool, int id) {
        return id == ProfileScan::kNull ? std::optional<std::string>() : std::optional<std::string>(pool.text(id));
    };
    for (const Item &item : rows) {
        FrequencyTable::Row row;
        row.item = textOf(items, item.item);
        if (m_shape.byType)
            row.headword = textOf(scan.headwords, item.headword);
        // The level is shown as level + 1, as the SQL fill's MIN(level) + 1 does.
        if (item.level != ProfileScan::kNoLevel)
            row.level = item.level + 1;
        row.freq = item.freq;
        row.range = item.range;
        if (item.item != ProfileScan::kNull) {
            for (const auto &[file, count] : item.perFile) {
                for (const int k : columnsOfFile[static_cast<std::size_t>(file)])
                    row.counts.emplace_back(k, count);
            }
            // Sorted because one scan file can fill several columns, and files are met out of
            // column order.
            std::sort(row.counts.begin(), row.counts.end());
        }
        table->rows().push_back(std::move(row));
    }
    return table;
}

// Writes the table's rows into the store with one prepared INSERT reused for every row.
void FrequencyTableBuilder::fillTableInOnePass(SQLite::Database &db, const FrequencyTable &table)
{
    const int fixed = m_shape.byType ? 6 : 5;
    SQLite::Statement shape(db, std::string("SELECT * FROM ") + m_shape.table + " LIMIT 0");
    // The per-text columns are the ones the store table really has, read from a zero-row SELECT *,
    // capped at the table's column count. Counts beyond them are skipped.
    const int columns = std::min<int>(shape.getColumnCount() - fixed, table.columns());
    std::string sql = std::string("INSERT INTO ") + m_shape.table + " (" + m_shape.tableItem
        + (m_shape.byType ? ", headword" : "") + ", level, freq, range";
    for (int k = 1; k <= columns; ++k)
        sql += ", " + text(frequencyColumn(k));
    sql += ") VALUES (?";
    // Parameter before + 1 + k holds column k's count. In the type table, k = 0 is parameter 6,
    // which is file_1_freq.
    const int before = m_shape.byType ? 5 : 4; // the parameters before the per-text counts
    for (int i = 1; i < before + columns; ++i)
        sql += ", ?";
    sql += ")";
    SQLite::Statement insert(db, sql);
    // Bound values stay bound from row to row: the per-text counts start at 0,
    // and each row binds only its own counts and puts back the zeros of the
    // row before, so that a row costs its counts, not its number of columns.
    for (int k = 0; k < columns; ++k)
        insert.bind(before + 1 + k, static_cast<int64_t>(0));
    const auto bindText = [&insert](int index, const std::optional<std::string> &value) {
        if (value)
            insert.bind(index, *value);
        else
            insert.bind(index);
    };
    const std::vector<std::pair<int, std::int64_t>> *previous = nullptr;
    for (const FrequencyTable::Row &row : table.rows()) {
        insert.reset();
        int i = 1;
        bindText(i++, row.item);
        if (m_shape.byType)
            bindText(i++, row.headword);
        if (row.level)
            insert.bind(i++, static_cast<int64_t>(*row.level));
        else
            insert.bind(i++);
        insert.bind(i++, static_cast<int64_t>(row.freq));
        insert.bind(i++, static_cast<int64_t>(row.range));
        // Only the columns the previous row set are zeroed again before this row's counts are
        // bound.
        if (previous) {
            for (const auto &[k, count] : *previous) {
                if (k < columns)
                    insert.bind(before + 1 + k, static_cast<int64_t>(0));
            }
        }
        for (const auto &[k, count] : row.counts) {
            if (k < columns)
                insert.bind(before + 1 + k, static_cast<int64_t>(count));
        }
        previous = &row.counts;
        insert.exec();
    }
}

FrequencyTableBuilder::FrequencyTableBuilder(StoreConnection &connection, const Shape &shape, QObject *parent)
    : StatsBuilder(connection, parent)
    , m_shape(shape)
{
}

// Per-text columns are named from 1, so k = 1 gives file_1_freq.
QString FrequencyTableBuilder::frequencyColumn(int k)
{
    return QStringLiteral("file_%1_freq").arg(k);
}

int FrequencyTableBuilder::columnLimit() const
{
    // Passing a negative new value makes sqlite3_limit return the current column limit without
    // changing it.
    return sqlite3_limit(m_connection.db().getHandle(), SQLITE_LIMIT_COLUMN, -1);
}

Status FrequencyTableBuilder::checkColumnLimit(qsizetype textCount)
{
    const int fixed = m_shape.byType ? 6 : 5; // row_id and the item's own columns
    // With a limit of 2000, the type table (6 fixed columns) fits at most 1994 texts and the
    // headword table (5 fixed columns) 1995.
    const qint64 needed = fixed + textCount;
    const int limit = columnLimit();
    if (needed <= limit)
        return {};
    const QString message = QStringLiteral("The table %1 was not built: %2 target texts need %3 columns, more than "
                                           "the %4 a store table can hold (at most %5 texts). The table is "
                                           "left empty.")
                                .arg(QString::fromLatin1(m_shape.table))
                                .arg(textCount)
                                .arg(needed)
                                .arg(limit)
                                .arg(limit - fixed);
    // The warning is emitted as well as returned.
    Q_EMIT signalWarning(message);
    return Status::failure(message);
}

Status FrequencyTableBuilder::build()
{
    beginOperation();
    // Drops the in-memory table of an earlier build.
    m_table.reset();
    Status created = reset();
    // A table over the column limit keeps only its fixed columns and is not populated. Any other
    // reset failure still lets populate run, and the first failure is returned.
    if (!created.ok() && m_overColumnLimit) {
        emitTimeTaken();
        return created;
    }
    Status populated = populateTable();
    emitTimeTaken();
    return created.ok() ? populated : created;
}

Status FrequencyTableBuilder::reset()
{
    // A table too wide for the store is not built: it is recreated empty,
    // with its own columns only, so that no earlier content is taken for
    // the figures of the texts now registered.
    m_overColumnLimit = false;
    // A table kept in memory needs no room in the store.
    const bool inMemory = m_inMemory && route() == Route::OnePass;
    // Rows go to the store unless the table is kept in memory and is not also wanted in the store.
    m_rowsInStore = m_inStore || !inMemory;
    FileHashTableManager counter(m_connection);
    // When the registry cannot be read here, both checks are skipped and the final step reports
    // the error.
    if (const auto files = counter.filesByPath(); files.ok()) {
        const int fixed = m_shape.byType ? 6 : 5;
        // An in-memory table that the store should not hold, or that is too wide for it, gets only
        // its fixed columns, and m_rowsInStore is cleared.
        if (inMemory && (!m_inStore || fixed + files->size() > columnLimit())) {
            m_rowsInStore = false;
            return step([this](SQLite::Database &db) {
                db.exec(std::string("DROP TABLE IF EXISTS ") + m_shape.table);
                db.exec(std::string("CREATE TABLE ") + m_shape.table + " (row_id INTEGER PRIMARY KEY, "
                    + m_shape.fixedColumns + ")");
            });
        }
        if (Status fits = checkColumnLimit(files->size()); !fits.ok()) {
            m_overColumnLimit = true;
            // The status of this narrow recreate is not kept; the column-limit failure is what
            // gets returned.
            step([this](SQLite::Database &db) {
                db.exec(std::string("DROP TABLE IF EXISTS ") + m_shape.table);
                db.exec(std::string("CREATE TABLE ") + m_shape.table + " (row_id INTEGER PRIMARY KEY, "
                    + m_shape.fixedColumns + ")");
            });
            return fits;
        }
    }
    return step([this](SQLite::Database &db) {
        FileHashTableManager registry(m_connection);
        const auto files = registry.filesByPath();
        if (!files.ok())
            throw std::runtime_error(text(files.error()));
        std::string create
            = std::string("CREATE TABLE ") + m_shape.table + " (row_id INTEGER PRIMARY KEY, " + m_shape.fixedColumns;
        // One column per registered text in path order. Each defaults to 0, so the per-text
        // UPDATEs need only set the texts where the item occurs.
        for (int k = 1; k <= files->size(); ++k)
            create += ", " + text(frequencyColumn(k)) + " DEFAULT 0";
        create += ")";
        db.exec(std::string("DROP TABLE IF EXISTS ") + m_shape.table);
        db.exec(create);
    });
}

Status FrequencyTableBuilder::populateTable()
{
    // first holds the first failure of all the steps; later steps still run after a failure.
    Status first;
    auto keep = [&first](Status status) {
        if (first.ok() && !status.ok())
            first = status;
    };
    FileHashTableManager registry(m_connection);
    // Rows stay out of the store only on the one-pass route with the in-memory table, as the last
    // reset() decided.
    if (!m_rowsInStore) {
        // Counted for the table in memory alone; the store's tables are left as they are.
        Counted counted;
        const Status counting = fillScratchInOnePass(counted);
        keep(counting);
        if (counting.ok()) {
            // A registry error is thrown inside a step, so it is reported as that step's status.
            const auto files = registry.filesByPath();
            if (files.ok())
                m_table = countedTable(counted, *files);
            else
                keep(step([&files](SQLite::Database &) { throw std::runtime_error(text(files.error())); }));
        }
        return first;
    }
    keep(step([this](SQLite::Database &db) {
        db.exec(std::string("DROP TABLE IF EXISTS ") + m_shape.scratch);
        db.exec(std::string("CREATE TABLE ") + m_shape.scratch + " (" + m_shape.scratchColumns + ")");
    }));
    // A failed one-pass count falls through to the SQL fill of the store table below.
    if (route() == Route::OnePass) {
        Counted counted;
        const Status scratch = fillScratchInOnePass(counted);
        keep(scratch);
        if (scratch.ok()) {
            // The per-file columns are written with the rows; a registry that
            // cannot be read leaves them 0 and is reported after the rows.
            auto files = registry.filesByPath();
            // Without the registry the table has no per-text columns, so the insert leaves them at
            // their default 0.
            const std::shared_ptr<FrequencyTable> table = countedTable(counted, files.ok() ? *files : Rows());
            const Status filled = step([&](SQLite::Database &db) { fillTableInOnePass(db, *table); });
            keep(filled);
            // The in-memory table is kept only when the registry was read and m_inMemory is set.
            if (!files.ok())
                keep(step([&files](SQLite::Database &) { throw std::runtime_error(text(files.error())); }));
            else if (m_inMemory)
                m_table = table;
            return first;
        }
    } else {
        keep(step([this](SQLite::Database &db) { db.exec(m_shape.fillScratch); }));
    }
    keep(step([this](SQLite::Database &db) { db.exec(m_shape.fillTable); }));

    const auto files = registry.filesByPath();
    if (!files.ok()) {
        keep(step([&files](SQLite::Database &) { throw std::runtime_error(text(files.error())); }));
        return first;
    }
    // Column k is set from the scratch rows of the k-th registered text, matched on the item and
    // the bound file id. Each column is its own step, so one failing column does not stop the
    // rest.
    for (int k = 1; k <= files->size(); ++k) {
        const QVariant fileId = files->at(k - 1).value(QStringLiteral("file_id"));
        keep(step([&](SQLite::Database &db) {
            // The id travels as a bound value, never in the statement's text.
            SQLite::Statement update(db,
                std::string("UPDATE ") + m_shape.table + " SET " + text(frequencyColumn(k)) + " = s.file_count FROM "
                    + m_shape.scratch + " s WHERE s." + m_shape.scratchItem + " = " + m_shape.table + "."
                    + m_shape.tableItem + " AND s.file_id = ?");
            StoreConnection::bind(update, 1, fileId);
            update.exec();
        }));
    }
    return first;
}

} // namespace tallymere
