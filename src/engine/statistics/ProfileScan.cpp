/*
 * Reads profile rows through the raw SQLite interface into ProfileScan's interned pools and a list
 * of counted groups, which run then hands to a visitor. Each Pool is an open-addressed hash table
 * over a deque of texts: intern adds a text once and returns its id in order of first appearance,
 * while find only looks up. read turns each row's token, headword, file id and part of speech into
 * pool ids and gathers equal rows into groups. It counts each row as 1, or takes the count from a
 * sixth column. fileKey and bindFileKey turn file ids into typed keys and back, so that a file id
 * binds as the type it was read as.
 */
#include "statistics/ProfileScan.h"

#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include <SQLiteCpp/Exception.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <unordered_map>
#include <vector>

namespace tallymere
{

std::uint64_t ProfileScan::Pool::hashOf(std::string_view text)
{
    // FNV-1a, then mixed so that the low bits (the slot) depend on every byte.
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (const char c : text)
        h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    h ^= h >> 32;
    h *= 0x9E3779B97F4A7C15ULL;
    return h ^ (h >> 29);
}

std::size_t ProfileScan::Pool::slotOf(std::string_view key, std::uint64_t hash) const
{
    // The mask works because the slot count is always a power of two: reserve doubles from 16, and
    // intern starts at 1024 and doubles.
    const std::size_t mask = m_slots.size() - 1;
    // The high 32 bits serve as the tag while the low bits pick the first slot, so a tag match is
    // a cheap filter before the full text comparison.
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    // Linear probing with wraparound; the loop has no bound of its own and ends because intern
    // keeps at least half the slots empty.
    for (std::size_t slot = static_cast<std::size_t>(hash) & mask;; slot = (slot + 1) & mask) {
        const Slot &candidate = m_slots[slot];
        if (candidate.id == kNull || (candidate.tag == tag && key == text(candidate.id)))
            return slot;
    }
}

void ProfileScan::Pool::rehash(std::size_t slots)
{
    // The old slots are moved out first so that slotOf, which reads m_slots, probes the new empty
    // table; each id keeps its number and only its slot changes.
    std::vector<Slot> old = std::move(m_slots);
    m_slots.assign(slots, Slot {});
    for (const Slot &entry : old) {
        if (entry.id == kNull)
            continue;
        // The hash is computed again from the text because a slot keeps only its upper 32 bits.
        const std::uint64_t hash = hashOf(text(entry.id));
        m_slots[slotOf(text(entry.id), hash)] = entry;
    }
}

void ProfileScan::Pool::reserve(std::size_t count)
{
    // Sizes for at least twice count slots and never shrinks; e.g. count 100 goes 16, 32, 64, 128,
    // 256 and stops at 256 since 256 is not below 200.
    std::size_t slots = 16;
    while (slots < 2 * count)
        slots *= 2;
    if (slots > m_slots.size())
        rehash(slots);
}

int ProfileScan::Pool::intern(std::string_view text)
{
    // A pool starts with no slots; the first intern builds 1024 of them.
    if (m_slots.empty())
        rehash(1024);
    const std::uint64_t hash = hashOf(text);
    std::size_t slot = slotOf(text, hash);
    // A filled slot returned by slotOf means the text is already interned, so its existing id is
    // returned.
    if (m_slots[slot].id != kNull)
        return m_slots[slot].id;
    // Texts live in a deque, so references returned by text() stay valid as more texts are added.
    m_texts.emplace_back(text);
    const int id = static_cast<int>(m_texts.size()) - 1;
    m_slots[slot] = Slot { static_cast<std::uint32_t>(hash >> 32), id };
    // At most half full, so that probes stay short.
    if (m_texts.size() * 2 > m_slots.size())
        rehash(m_slots.size() * 2);
    return id;
}

int ProfileScan::Pool::find(std::string_view text) const
{
    // An untouched pool has no slots for slotOf to probe, so it reports kNull directly.
    if (m_slots.empty())
        return kNull;
    return m_slots[slotOf(text, hashOf(text))].id;
}

// The key's first letter records the SQLite storage type, so the integer 5, the real 5.0 and the
// text 5 stay three different files; %.17g keeps enough digits for bindFileKey's stod to give back
// the same double.
std::string ProfileScan::fileKey(const SQLite::Column &column)
{
    switch (column.getType()) {
    case SQLITE_INTEGER:
        return std::string("i").append(std::to_string(column.getInt64()));
    case SQLITE_NULL:
        return "n";
    case SQLITE_FLOAT: {
        char text[40];
        std::snprintf(text, sizeof text, "f%.17g", column.getDouble());
        return text;
    }
    default:
        // Text and blob values both take this branch and keep their bytes as counted by getBytes,
        // embedded zero bytes included.
        return std::string("t").append(
            std::string(static_cast<const char *>(column.getBlob()), static_cast<std::size_t>(column.getBytes())));
    }
}

namespace
{
std::string_view textOf(sqlite3_stmt *statement, int column)
{
    // A NULL value yields a null pointer and so an empty view; the length is taken after the text
    // so that it counts the converted text.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                : std::string_view();
}
} // namespace

// Produces the same keys as the Column overload, so keys made by either compare and bind alike.
std::string ProfileScan::fileKey(sqlite3_stmt *statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return std::string("i").append(std::to_string(sqlite3_column_int64(statement, column)));
    case SQLITE_NULL:
        return "n";
    case SQLITE_FLOAT: {
        char text[40];
        std::snprintf(text, sizeof text, "f%.17g", sqlite3_column_double(statement, column));
        return text;
    }
    default:
        return std::string("t").append(std::string(textOf(statement, column)));
    }
}

namespace
{
// Hashes all five fields for read's index map; ids are widened through uint32 so kNull hashes as a
// fixed positive value.
struct RowHash {
    std::size_t operator()(const ProfileScan::Row &row) const
    {
        std::uint64_t h = static_cast<std::uint32_t>(row.token);
        for (const std::uint64_t part :
            { static_cast<std::uint64_t>(static_cast<std::uint32_t>(row.headword)),
                static_cast<std::uint64_t>(static_cast<std::uint32_t>(row.file)), static_cast<std::uint64_t>(row.level),
                static_cast<std::uint64_t>(static_cast<std::uint32_t>(row.pos)) })
            h = (h ^ part) * 0x9E3779B97F4A7C15ULL;
        return static_cast<std::size_t>(h ^ (h >> 31));
    }
};

struct RowEqual {
    bool operator()(const ProfileScan::Row &a, const ProfileScan::Row &b) const
    {
        return a.token == b.token && a.headword == b.headword && a.file == b.file && a.level == b.level
            && a.pos == b.pos;
    }
};
} // namespace

// Assigning a fresh object empties the pools as well as the groups, so ids handed out earlier no
// longer apply.
void ProfileScan::clear()
{
    *this = ProfileScan();
}

void ProfileScan::run(SQLite::Database &db, const std::function<void(const Row &, std::int64_t count)> &visit)
{
    // The groups are kept after the first read, so later calls visit the same data without
    // querying, whatever database they pass.
    if (!m_read) {
        try {
            read(db, "SELECT token_lc, headword, file_id, level, pos FROM profile WHERE file_offset > 0", false);
        } catch (...) {
            clear();
            throw;
        }
        m_read = true;
    }
    for (const Group &group : m_groups)
        visit(group.row, group.count);
}

void ProfileScan::addCounted(SQLite::Database &db, const std::string &query)
{
    // A failed query drops everything taken in so far, rows from earlier calls included.
    try {
        read(db, query.c_str(), true);
    } catch (...) {
        clear();
        throw;
    }
    // Marking the scan as read keeps a later run from adding the profile rows on top of these
    // counted ones.
    m_read = true;
}

void ProfileScan::read(SQLite::Database &db, const char *query, bool counted)
{
    // Rows are gathered text by text: the rows of one text come together. A
    // text met again later only adds further groups, which every reader sums.
    // Within a stretch of one text, the first group of each type is found by
    // the type's number (stamped with the stretch, so that nothing is cleared
    // between texts); the rare rows of the type that differ from it in
    // headword, level or part of speech go through a map.
    std::unordered_map<Row, std::size_t, RowHash, RowEqual> index;
    struct FirstGroup {
        std::size_t group;
        // Starting at -1 means a default entry never matches a real stretch, the first of which is
        // 0.
        int stretch = -1;
    };
    std::vector<FirstGroup> firstGroupOfToken;
    int stretch = -1;
    int indexFile = kNull;
    sqlite3 *handle = db.getHandle();
    sqlite3_stmt *statement = nullptr;
    int status = sqlite3_prepare_v2(handle, query, -1, &statement, nullptr);
    if (status != SQLITE_OK) {
        // On a failed prepare the handle is finalized here because the owner below does not hold
        // it yet.
        sqlite3_finalize(statement);
        throw SQLite::Exception(handle, status);
    }
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> owner(statement, &sqlite3_finalize);
    // Rows of one text come together and a type nearly always carries the same
    // headword, so the last file id and each type's last headword are checked
    // before any lookup.
    std::int64_t lastFileNumber = 0;
    bool lastFileIsNumber = false;
    std::string lastFileKey;
    int lastFile = kNull;
    std::vector<int> headwordOfToken;
    while ((status = sqlite3_step(statement)) == SQLITE_ROW) {
        Row row {};
        // A plain scan counts each row once; a counted query supplies the number of profile rows
        // in column 5.
        const std::int64_t rows = counted ? sqlite3_column_int64(statement, 5) : 1;
        row.token = tokens.intern(textOf(statement, 0));
        if (sqlite3_column_type(statement, 1) == SQLITE_NULL) {
            row.headword = kNull;
        } else {
            const std::string_view headword = textOf(statement, 1);
            const auto token = static_cast<std::size_t>(row.token);
            if (token >= headwordOfToken.size())
                headwordOfToken.resize(token + 1, kNull);
            // Caches each token's last headword id; a type seen with headwords A, A, B interns A
            // on the first row, skips the pool on the second and interns B on the third.
            int &known = headwordOfToken[token];
            if (known == kNull || headwords.text(known) != headword)
                known = headwords.intern(headword);
            row.headword = known;
        }
        if (sqlite3_column_type(statement, 2) == SQLITE_INTEGER) {
            const std::int64_t number = sqlite3_column_int64(statement, 2);
            // Integer file ids are compared as numbers, so the key string is built only when the
            // file changes.
            if (lastFile == kNull || !lastFileIsNumber || number != lastFileNumber) {
                lastFile = files.intern(std::string("i").append(std::to_string(number)));
                lastFileIsNumber = true;
                lastFileNumber = number;
            }
        } else {
            std::string key = fileKey(statement, 2);
            if (lastFile == kNull || lastFileIsNumber || key != lastFileKey) {
                lastFile = files.intern(key);
                lastFileIsNumber = false;
                lastFileKey = std::move(key);
            }
        }
        row.file = lastFile;
        row.level = sqlite3_column_type(statement, 3) == SQLITE_NULL ? kNoLevel : sqlite3_column_int64(statement, 3);
        row.pos = sqlite3_column_type(statement, 4) == SQLITE_NULL ? kNull : poses.intern(textOf(statement, 4));
        // A new stretch begins whenever the file changes, so a file seen again after another gets
        // fresh groups; the map is cleared because its groups belong to the previous stretch.
        if (row.file != indexFile) {
            index.clear();
            indexFile = row.file;
            ++stretch;
        }
        const auto token = static_cast<std::size_t>(row.token);
        if (token >= firstGroupOfToken.size())
            firstGroupOfToken.resize(std::max<std::size_t>(token + 1, 2 * firstGroupOfToken.size()));
        FirstGroup &first = firstGroupOfToken[token];
        // The token's first row in this stretch opens a group that becomes its reference group.
        if (first.stretch != stretch) {
            first = FirstGroup { m_groups.size(), stretch };
            m_groups.push_back({ row, rows });
        } else if (RowEqual()(m_groups[first.group].row, row)) {
            m_groups[first.group].count += rows;
        } else {
            // Other variants of the token are looked up by the whole row; a new one is pushed with
            // count 0 and then given this row's count.
            const auto [found, added] = index.try_emplace(row, m_groups.size());
            if (added)
                m_groups.push_back({ row, 0 });
            m_groups[found->second].count += rows;
        }
    }
    // Any step result other than a row or the end is thrown as the store's error; the owner still
    // finalizes the statement.
    if (status != SQLITE_DONE)
        throw SQLite::Exception(handle, status);
}

void ProfileScan::bindFileKey(SQLite::Statement &statement, int index, const std::string &key)
{
    const std::string rest = key.substr(1);
    // The first letter picks the type that fileKey recorded; n and any unknown letter bind null.
    switch (key.empty() ? 'n' : key.front()) {
    case 'i':
        // stoll reverses to_string exactly, e.g. the key i42 binds the integer 42.
        statement.bind(index, static_cast<int64_t>(std::stoll(rest)));
        break;
    case 'f':
        statement.bind(index, std::stod(rest));
        break;
    case 't':
        statement.bind(index, rest);
        break;
    default:
        statement.bind(index);
        break;
    }
}

// Pool texts bind as text, matching how the query read them, and kNull binds SQL null.
void bindPooled(SQLite::Statement &statement, int index, const ProfileScan::Pool &pool, int id)
{
    if (id == ProfileScan::kNull)
        statement.bind(index);
    else
        statement.bind(index, pool.text(id));
}

} // namespace tallymere
