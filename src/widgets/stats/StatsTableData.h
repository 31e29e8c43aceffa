#pragma once

#include "core/Result.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace tallymere
{

class StatsTableData;
// The statistics tables in tab order, shared between the thread that read
// them and the models that show them.
using StatsTableSet = QList<std::shared_ptr<const StatsTableData>>;

// A statistics table read whole into memory, column by column. A column that
// holds only whole numbers keeps them as numbers (four bytes each while they
// fit), so a type table with a count column per text stays small; any other
// column keeps the driver's values as they came. value() gives back exactly
// what the driver gave: a number as a 64-bit integer, the rest unchanged.
class StatsTableData
{
public:
    // Reads every row of the table, in the order the store gives them. A table
    // the store does not hold gives no columns and no rows, with error() set.
    static StatsTableData read(QSqlDatabase db, const QString &table);
    // Reads the statistics tables in one read transaction on a connection of its own,
    // made and removed on the calling thread; fails when the store cannot be opened.
    static Result<StatsTableSet> readAll(const QString &storePath);

    int rowCount() const { return m_rows; }
    int columnCount() const { return int(m_columns.size()); }
    QString fieldName(int column) const { return m_columns.at(column).name; }
    QVariant value(int row, int column) const;
    const QString &error() const { return m_error; }

    // Whether the column holds only whole numbers (no text, real or null).
    bool isWholeNumbers(int column) const;
    // The rows holding the column's smallest and largest number (-1 in an
    // empty table): between them they hold its widest text.
    QList<int> extremeRows(int column) const;

private:
    struct Column {
        enum class Kind { Small, Wide, Values };
        QString name;
        Kind kind = Kind::Small;
        std::vector<qint32> small;
        std::vector<qint64> wide;
        QList<QVariant> values;
        int minRow = -1;
        int maxRow = -1;
        qint64 min = 0; // the numbers at minRow and maxRow
        qint64 max = 0;

        void append(const QVariant &value, int row);
        QVariant at(int row) const;
        qint64 number(int row) const;
    };

    std::vector<Column> m_columns;
    int m_rows = 0;
    QString m_error;
};

} // namespace tallymere
