/*
 * Checks RowBatchInsert, built from an INSERT prefix, a column count and a row count per
 * statement. It must write bound rows in order, whether they fill whole statements or leave a
 * remainder for finish. Store errors must surface as SQLite::Exception, while the rows of
 * statements already run stay in the table.
 */
#include "statistics/RowBatchInsert.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>

#include <QTest>

#include <string>
#include <vector>

using namespace tallymere;

namespace
{
// Row i: its number, a text (or null for every third row) and a real.
void bindRow(RowBatchInsert &insert, const std::vector<std::string> &texts, int i)
{
    insert.bindInt(i);
    // Rows 0, 3, 6 and so on bind a null text, so every batch size also writes nulls.
    if (i % 3 == 0)
        insert.bindNull();
    else
        insert.bindText(texts[static_cast<std::size_t>(i)]);
    insert.bindReal(i + 0.5);
    insert.endRow();
}

std::vector<std::string> texts(int count)
{
    std::vector<std::string> all;
    for (int i = 0; i < count; ++i)
        all.push_back("text " + std::to_string(i) + std::string(i % 5, '\xc3') + std::string(i % 5 ? 1 : 0, '\xa9'));
    return all;
}
} // namespace

// Rows go in by whole statements and by the remainder, in the order given.
class TestRowBatchInsert : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void insertsEveryRowInOrder_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("perStatement");
        QTest::newRow("none") << 0 << 4;
        QTest::newRow("fewer than a statement") << 3 << 4;
        QTest::newRow("one statement") << 4 << 4;
        // 11 rows at 4 per statement make two full statements and a remainder of 3 left for
        // finish.
        QTest::newRow("statements and a remainder") << 11 << 4;
        // 200 rows at 64 per statement make three full statements and 8 rows for finish.
        QTest::newRow("default size") << 200 << 64;
    }

    void insertsEveryRowInOrder()
    {
        QFETCH(int, rows);
        QFETCH(int, perStatement);
        SQLite::Database db(":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        db.exec("CREATE TABLE t (n INT, s TEXT, r REAL)");
        const std::vector<std::string> values = texts(rows);
        RowBatchInsert insert(db, "INSERT INTO t (n, s, r)", 3, perStatement);
        for (int i = 0; i < rows; ++i)
            bindRow(insert, values, i);
        insert.finish();
        insert.finish(); // nothing left: inserts nothing more

        SQLite::Statement read(db, "SELECT rowid, n, s, r FROM t ORDER BY rowid");
        int i = 0;
        while (read.executeStep()) {
            // Row ids 1, 2, 3 and on must follow the bind order, so no row is reordered across
            // statements.
            QCOMPARE(read.getColumn(0).getInt64(), qint64(i + 1));
            QCOMPARE(read.getColumn(1).getInt(), i);
            if (i % 3 == 0)
                QVERIFY(read.getColumn(2).isNull());
            else
                QCOMPARE(read.getColumn(2).getString(), values[static_cast<std::size_t>(i)]);
            QCOMPARE(read.getColumn(3).getDouble(), i + 0.5);
            ++i;
        }
        QCOMPARE(i, rows);
    }

    void storeErrorsAreThrownAndEarlierStatementsStay()
    {
        SQLite::Database db(":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        // Preparing against a missing table already fails in the constructor, before any row is
        // bound.
        QVERIFY_THROWS_EXCEPTION(SQLite::Exception, RowBatchInsert(db, "INSERT INTO missing (n, s, r)", 3));

        db.exec("CREATE TABLE t (n INT UNIQUE, s TEXT, r REAL)");
        const std::vector<std::string> values = texts(8);
        RowBatchInsert insert(db, "INSERT INTO t (n, s, r)", 3, 4);
        for (int i = 0; i < 4; ++i)
            bindRow(insert, values, i);
        for (int i = 4; i < 7; ++i)
            bindRow(insert, values, i);
        // The row that fills the second statement repeats a number.
        QVERIFY_THROWS_EXCEPTION(SQLite::Exception, bindRow(insert, values, 1));
        // Only the first full statement, rows 0 to 3, stays; the failing statement leaves none of
        // rows 4 to 6.
        QCOMPARE(db.execAndGet("SELECT COUNT(*) FROM t").getInt(), 4);
    }
};

QTEST_GUILESS_MAIN(TestRowBatchInsert)
#include "test_rowbatchinsert.moc"
