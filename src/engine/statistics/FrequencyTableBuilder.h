#pragma once

#include "statistics/StatsBuilder.h"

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

    // The frequency column of the k-th registered text, counted from 1.
    static QString frequencyColumn(int k);

protected:
    Status startBuild();
    // Reads the registry for the number of texts, then recreates the table empty.
    Status createTable();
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
    void fillTableInOnePass(SQLite::Database &db, const Counted &counted, const Rows &files);

    Shape m_shape;
    bool m_overColumnLimit = false;
};

} // namespace tallymere
