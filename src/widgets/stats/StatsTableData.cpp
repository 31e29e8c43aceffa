/*
 * Reads statistics tables from the SQLite store into column-wise memory. readAll opens a uniquely
 * named connection, reads every table listed by statsTables in one transaction, then removes the
 * connection. read runs SELECT * and feeds each value to its column's append along with the
 * current row number. A column starts as 32-bit numbers and widens to 64-bit on the first value
 * outside that range. It becomes a list of QVariants on the first value that is not a non-null
 * LongLong, converting the numbers already held.
 */
#include "widgets/stats/StatsTableData.h"

#include "statistics/StatsTables.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <atomic>
#include <limits>

namespace tallymere
{

qint64 StatsTableData::Column::number(int row) const
{
    // Valid only while kind is Small or Wide, and only for rows already appended.
    return kind == Kind::Small ? small[size_t(row)] : wide[size_t(row)];
}

void StatsTableData::Column::append(const QVariant &value, int row)
{
    // Only non-null LongLong values count as whole numbers; an Int, text, real or null goes to the
    // general case below.
    if (kind != Kind::Values && value.typeId() == QMetaType::LongLong && !value.isNull()) {
        const qint64 n = value.toLongLong();
        // minRow below zero marks the first number; ties keep the earliest row, since only a
        // strictly smaller or larger number replaces it.
        if (minRow < 0 || n < min) {
            minRow = row;
            min = n;
        }
        if (maxRow < 0 || n > max) {
            maxRow = row;
            max = n;
        }
        if (kind == Kind::Small) {
            if (n >= std::numeric_limits<qint32>::min() && n <= std::numeric_limits<qint32>::max()) {
                small.push_back(qint32(n));
                return;
            }
            // After 1 and 2, a value of 3000000000 copies both into wide and switches the column
            // to Wide for good.
            wide.assign(small.begin(), small.end());
            small = {};
            kind = Kind::Wide;
        }
        wide.push_back(n);
        return;
    }
    if (kind != Kind::Values) {
        // The first value that is not a whole number: the column keeps values from here on.
        values.reserve(row + 1);
        // Earlier rows are rebuilt as 64-bit QVariants, so value() gives them back as the same
        // type as before.
        for (int r = 0; r < row; ++r)
            values.append(QVariant(number(r)));
        small = {};
        wide = {};
        kind = Kind::Values;
        // The extremes are cleared, since the column no longer holds whole numbers.
        minRow = maxRow = -1;
    }
    values.append(value);
}

QVariant StatsTableData::Column::at(int row) const
{
    return kind == Kind::Values ? values.at(row) : QVariant(number(row));
}

QVariant StatsTableData::value(int row, int column) const
{
    return m_columns.at(size_t(column)).at(row);
}

bool StatsTableData::isWholeNumbers(int column) const
{
    return m_columns.at(size_t(column)).kind != Column::Kind::Values;
}

QList<int> StatsTableData::extremeRows(int column) const
{
    const Column &c = m_columns.at(size_t(column));
    return { c.minRow, c.maxRow };
}

StatsTableData StatsTableData::read(QSqlDatabase db, const QString &table)
{
    StatsTableData data;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The table names are the builders' own, never the user's.
    if (!query.exec(QStringLiteral("SELECT * FROM ") + table)) {
        data.m_error = query.lastError().databaseText();
        return data;
    }
    const QSqlRecord record = query.record();
    const int columns = record.count();
    data.m_columns.resize(size_t(columns));
    // Names come from the result record, so a table with no rows still has its columns.
    for (int c = 0; c < columns; ++c)
        data.m_columns[size_t(c)].name = record.fieldName(c);
    while (query.next()) {
        for (int c = 0; c < columns; ++c)
            data.m_columns[size_t(c)].append(query.value(c), data.m_rows);
        ++data.m_rows;
    }
    // An error while stepping keeps the rows read so far and sets the error.
    if (query.lastError().isValid())
        data.m_error = query.lastError().databaseText();
    return data;
}

Result<StatsTableSet> StatsTableData::readAll(const QString &storePath)
{
    static std::atomic<int> counter { 0 };
    // The counter gives each call its own connection name, since Qt looks connections up by name
    // and calls may run at once.
    const QString name = QStringLiteral("stats_reader_") + QString::number(++counter);
    Result<StatsTableSet> result = Result<StatsTableSet>::failure(QString());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(storePath);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open()) {
            result = Result<StatsTableSet>::failure(db.lastError().databaseText());
        } else {
            // One read transaction: the six tables as they stood at one moment.
            db.transaction();
            StatsTableSet tables;
            for (const StatsTableInfo &info : statsTables())
                tables << std::make_shared<const StatsTableData>(read(db, info.table));
            db.commit();
            db.close();
            result = Result<StatsTableSet>(std::move(tables));
        }
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

} // namespace tallymere
