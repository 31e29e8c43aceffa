#pragma once

#include "formats/TableFormats.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tallymere
{

// A type or headword table as its builder counts it, held in memory with the
// per-text counts that are not zero only, so that it holds any number of texts
// (the store's table holds one column per text, and at most as many as a store
// table has). Its cells are the ones the store's table gives: the same header,
// rows in the same order, the same texts.
class FrequencyTable
{
public:
    struct Row {
        std::optional<std::string> item; // UTF-8; none for a null item
        std::optional<std::string> headword; // the type table's headword
        std::optional<std::int64_t> level;
        std::int64_t freq = 0;
        std::int64_t range = 0;
        // (column from 0, count) of the columns that are not zero, by column.
        std::vector<std::pair<int, std::int64_t>> counts;
    };

    // table: stats_types or stats_headwords; byType: the rows have a headword
    // column; columns: the number of per-text columns (registered texts).
    FrequencyTable(QString table, bool byType, int columns);

    const QString &table() const { return m_table; }
    bool byType() const { return m_byType; }
    int columns() const { return m_columns; }
    std::vector<Row> &rows() { return m_rows; }
    const std::vector<Row> &rows() const { return m_rows; }

    // The header labels, row_id first, as the store's table names its columns.
    QStringList header() const;
    // The cells of a row as cell texts, its row_id (counted from 1) first.
    QStringList cells(std::size_t row) const;
    // The header, then every row, as cell texts.
    RowSource source() const;
    // The header, then every row, as lines of the tab-separated layout
    // (tsvCellText for each cell) without their line ends; written straight
    // from the counts, without a text per cell.
    TsvLines tsvLines() const;

private:
    void appendTsvLine(std::size_t row, QByteArray &line) const;

    QString m_table;
    bool m_byType;
    int m_columns;
    std::vector<Row> m_rows;
};

} // namespace tallymere
