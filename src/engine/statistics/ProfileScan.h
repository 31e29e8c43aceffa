#pragma once

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3_stmt;

namespace tallymere
{

// One pass over the counted rows of profile (file_offset above 0), with every
// text value interned to a small number and equal rows gathered with their
// count, so that the statistics builders can count in memory instead of
// sorting the table once per grouped query. Texts are compared as the store
// compares them by default: byte by byte. One scan can serve several builders
// of one update (the profile table does not change between them).
class ProfileScan
{
public:
    static constexpr int kNull = -1;
    static constexpr std::int64_t kNoLevel = std::numeric_limits<std::int64_t>::min();

    struct Row {
        int token; // token_lc
        int headword; // kNull when null
        int file; // file_id, numbered in order of appearance
        std::int64_t level; // kNoLevel when null
        int pos; // kNull when null
    };

    // Texts interned in order of first appearance.
    class Pool
    {
    public:
        int intern(std::string_view text);
        const std::string &text(int id) const { return m_texts[static_cast<std::size_t>(id)]; }
        int size() const { return static_cast<int>(m_texts.size()); }
        // The id of a text already seen, or kNull.
        int find(std::string_view text) const;

        void reserve(std::size_t count);

    private:
        // An open-addressed table of ids, with part of each text's hash kept
        // beside its id so that most probes compare no text.
        struct Slot {
            std::uint32_t tag = 0;
            int id = kNull;
        };
        static std::uint64_t hashOf(std::string_view text);
        // The slot that holds the text, or the empty slot where it belongs.
        std::size_t slotOf(std::string_view key, std::uint64_t hash) const;
        void rehash(std::size_t slots);

        std::deque<std::string> m_texts;
        std::vector<Slot> m_slots;
    };

    // Hands the counted rows to visit gathered in groups of equal rows, with the
    // size of each group (equal rows of different stretches of the table may
    // come as separate groups); reads profile on the first call only. Throws
    // the store's error.
    void run(SQLite::Database &db, const std::function<void(const Row &, std::int64_t count)> &visit);

    // Takes in rows already counted instead of reading profile: the query gives
    // token_lc, headword, file_id, level and pos as profile holds them, then
    // how many rows of profile the row stands for, the rows of one text
    // together. Each call adds to what earlier ones took in, and a later run
    // hands on all of it without reading profile. Throws the store's error.
    void addCounted(SQLite::Database &db, const std::string &query);

    Pool tokens;
    Pool headwords;
    Pool poses;
    // A file id as a key: "i" and the decimal integer, or "t" and the text.
    Pool files;

    // Forgets what was read; the next run reads profile again.
    void clear();

    static std::string fileKey(const SQLite::Column &column);
    static std::string fileKey(sqlite3_stmt *statement, int column);
    // Binds a file id given by its key as the value it was read as.
    static void bindFileKey(SQLite::Statement &statement, int index, const std::string &key);

private:
    // Reads the rows of the query; with counted, its sixth column is each row's count.
    void read(SQLite::Database &db, const char *query, bool counted);

    struct Group {
        Row row;
        std::int64_t count;
    };
    std::vector<Group> m_groups;
    bool m_read = false;
};

// Binds a text of a pool, or null for kNull.
void bindPooled(SQLite::Statement &statement, int index, const ProfileScan::Pool &pool, int id);

} // namespace tallymere
