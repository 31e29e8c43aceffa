#pragma once

#include "statistics/FrequencyTable.h"
#include "statistics/StatsBuilder.h"

#include <memory>

namespace tallymere
{

// The common work of the type and headword tables: one row per item with its
// lowest level, frequency, range and one frequency column per registered text,
// counted through a scratch table of per-text counts.
class FrequencyTableBuilder : public StatsBuilder
{
    Q_OBJECT
public:
    struct Shape {
        const char *table; // stats_types
        const char *scratch; // temp_token_counts
        const char *scratchItem; // the scratch column matched to the table's item
        const char *tableItem; // the table's item column
        const char *fixedColumns; // the columns after row_id, with their types
        const char *scratchColumns;
        const char *fillScratch; // groups the counted tokens into the scratch table
        const char *fillTable; // groups the scratch rows into the table
        bool byType; // items are types (with their headwords), else headwords
    };

    FrequencyTableBuilder(StoreConnection &connection, const Shape &shape, QObject *parent = nullptr);

    // The frequency column of the k-th registered text, counted from 1, the
    // texts taken in the order of the input file table (filesByPath), so
    // that column k is the text of the k-th file row there.
    static QString frequencyColumn(int k);

    // Where the table goes: into the store (the default; the window reads it
    // there) and, with inMemory, into memory as well (see table()), counted in
    // one pass over profile. A table kept in memory is built for any number of
    // texts: past the store's column limit only the store's table is left
    // empty, and without a warning. Without inStore the store's table is left
    // empty with its own columns, and the scratch table without rows: for a
    // store that is thrown away.
    void setDestination(bool inStore, bool inMemory) override
    {
        m_inStore = inStore;
        m_inMemory = inMemory;
    }
    // The table of the last build kept in memory, or null.
    std::shared_ptr<const FrequencyTable> keptTable() const override { return m_table; }

    Status build() override;
    // Reads the registry for the number of texts, then recreates the table empty.
    Status reset() override;

protected:
    // The four steps, each in its own transaction; a failing step does not stop the next.
    Status populateTable();
    // Fails with a warning naming the limit when the table would need more
    // columns than the store allows for textCount texts; the caller then
    // leaves the table empty.
    Status checkColumnLimit(qsizetype textCount);

private:
    struct Counted;
    // Steps 2 and 3 counted in one pass over profile; the scratch table is
    // written all the same. When the scratch step fails, the table step is
    // left to the grouped query over what the scratch table holds.
    Status fillScratchInOnePass(Counted &counted);
    // The table's rows from the counts, with a column per registered text.
    std::shared_ptr<FrequencyTable> countedTable(const Counted &counted, const Rows &files) const;
    void fillTableInOnePass(SQLite::Database &db, const FrequencyTable &table);
    // The most columns a table of the store holds.
    int columnLimit() const;

    Shape m_shape;
    bool m_overColumnLimit = false;
    // Whether the store's table gets its rows in this build.
    bool m_rowsInStore = true;
    bool m_inStore = true;
    bool m_inMemory = false;
    std::shared_ptr<FrequencyTable> m_table;
};

} // namespace tallymere
