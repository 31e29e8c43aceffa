/*
 * Checks that StatsTableData reads a SQLite table into memory with every cell keeping the type and
 * value the Qt driver returns for it. It also checks the per-column whole-number flag and extreme
 * rows, the error left by a missing table, readAll opening a store by path and giving six tables,
 * and StatsTableModel showing a read table. Before each test, init opens a connection named "test"
 * on a file in the temporary directory. Cleanup closes that connection, drops it and deletes the
 * file, so every test starts on an empty store.
 */
#include "widgets/stats/StatsTableData.h"
#include "widgets/stats/StatsTableModel.h"

#include <QAbstractItemModelTester>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

using namespace tallymere;

namespace
{
// The values of a table as the driver gives them: what the viewer showed
// when it read the table through a table model.
QList<QVariantList> driverRows(QSqlDatabase db, const QString &table)
{
    // Builds the expected cells straight from QSqlQuery, without StatsTableData, so the tests
    // compare against the driver itself; columns come in the table's declared order because of
    // SELECT *.
    QList<QVariantList> rows;
    QSqlQuery query(db);
    // qFatal ends the whole test run, since there is nothing to compare against without these
    // rows.
    if (!query.exec(QStringLiteral("SELECT * FROM ") + table))
        qFatal("cannot read %s", qPrintable(table));
    while (query.next()) {
        QVariantList row;
        for (int c = 0; c < query.record().count(); ++c)
            row << query.value(c);
        rows << row;
    }
    return rows;
}
} // namespace

// A statistics table read into memory gives back every cell as the driver
// gave it, whatever its columns hold.
class TestStatsTableData : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QSqlDatabase m_db;

    // Runs one statement on the test connection and reports a failure with the statement's own
    // text as the message.
    void exec(const QString &sql)
    {
        QSqlQuery query(m_db);
        QVERIFY2(query.exec(sql), qPrintable(sql));
    }

private Q_SLOTS:
    // Runs before every test function and before every data row of a data-driven test, so each row
    // gets a new store.
    void init()
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("test"));
        m_db.setDatabaseName(m_dir.filePath(QStringLiteral("store.db")));
        QVERIFY(m_db.open());
    }

    void cleanup()
    {
        m_db.close();
        // The handle is emptied before removeDatabase so that no QSqlDatabase copy still refers to
        // the connection when Qt removes it.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("test"));
        // Deleting the file keeps tables made by one test out of the next one.
        QFile::remove(m_dir.filePath(QStringLiteral("store.db")));
    }

    void cellsAreTheDriversOwn_data()
    {
        // Each value is pasted as raw SQL, so quoted entries become text and NULL becomes a null
        // cell.
        QTest::addColumn<QStringList>("values"); // the column's values, as SQL literals, in row order
        QTest::addColumn<bool>("wholeNumbers");
        // The row of the column's minimum, then the row of its maximum, or -1 for both. For
        // example, 3, 0, 12, -4 gives {3, 2}: -4 is in row 3 and 12 is in row 2.
        QTest::addColumn<QList<int>>("extremes");
        QTest::newRow("small counts") << QStringList { QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("12"),
            QStringLiteral("-4") } << true
                                      << QList<int> { 3, 2 };
        // Values outside 32 bits still count as whole numbers: -2147483649 in row 2 is the minimum
        // and 4294967296 in row 1 is the maximum, giving {2, 1}.
        QTest::newRow("past 32 bits") << QStringList { QStringLiteral("1"), QStringLiteral("4294967296"),
            QStringLiteral("-2147483649"), QStringLiteral("7") }
                                      << true << QList<int> { 2, 1 };
        // A single text cell among integers makes the whole column not whole numbers, and no
        // extremes are given.
        QTest::newRow("number, then text")
            << QStringList { QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("'TOTAL'"), QStringLiteral("8") }
            << false << QList<int> { -1, -1 };
        QTest::newRow("null among numbers") << QStringList { QStringLiteral("1"), QStringLiteral("NULL"),
            QStringLiteral("2") } << false << QList<int> { -1, -1 };
        // 1.0 is stored as a real even though its value is integral, so the column does not count
        // as whole numbers.
        QTest::newRow("reals") << QStringList { QStringLiteral("0.5"), QStringLiteral("1.0"), QStringLiteral("2") }
                               << false << QList<int> { -1, -1 };
        QTest::newRow("text first") << QStringList { QStringLiteral("'a'"), QStringLiteral("2") } << false
                                    << QList<int> { -1, -1 };
        // An empty column counts as whole numbers, yet it has no rows to name as extremes.
        QTest::newRow("no rows") << QStringList {} << true << QList<int> { -1, -1 };
    }

    void cellsAreTheDriversOwn()
    {
        QFETCH(QStringList, values);
        QFETCH(bool, wholeNumbers);
        QFETCH(QList<int>, extremes);
        // v has no declared type, so SQLite keeps each inserted literal's own storage class
        // instead of converting it.
        exec(QStringLiteral("CREATE TABLE t (row_id INTEGER PRIMARY KEY, name TEXT, v)"));
        for (int i = 0; i < values.size(); ++i)
            exec(QStringLiteral("INSERT INTO t (name, v) VALUES ('w%1', %2)").arg(i).arg(values.at(i)));

        const StatsTableData table = StatsTableData::read(m_db, QStringLiteral("t"));
        QVERIFY(table.error().isEmpty());
        QCOMPARE(table.columnCount(), 3);
        QCOMPARE(table.fieldName(2), QStringLiteral("v"));
        // row_id is an integer primary key and always whole. name holds 'w0', 'w1'… and is whole
        // only when there are no rows at all.
        QVERIFY(table.isWholeNumbers(0));
        QCOMPARE(table.isWholeNumbers(1), values.isEmpty());
        QCOMPARE(table.isWholeNumbers(2), wholeNumbers);
        QCOMPARE(table.extremeRows(2), extremes);
        const QList<QVariantList> expected = driverRows(m_db, QStringLiteral("t"));
        QCOMPARE(table.rowCount(), expected.size());
        for (int r = 0; r < expected.size(); ++r) {
            for (int c = 0; c < 3; ++c) {
                const QVariant cell = table.value(r, c);
                // The type id is checked on its own because QVariant equality can match numbers of
                // different types, such as a qint64 and an int.
                QCOMPARE(cell.typeId(), expected.at(r).at(c).typeId());
                QCOMPARE(cell.isNull(), expected.at(r).at(c).isNull());
                QCOMPARE(cell, expected.at(r).at(c));
            }
        }
    }

    void missingTableIsEmpty()
    {
        // A fresh store has no stats_types table, so the read gives an empty table with an error
        // instead of failing some other way.
        const StatsTableData table = StatsTableData::read(m_db, QStringLiteral("stats_types"));
        QCOMPARE(table.columnCount(), 0);
        QCOMPARE(table.rowCount(), 0);
        QVERIFY(!table.error().isEmpty());
    }

    void readAllGivesTheSixTablesOrFails()
    {
        // The other five statistics tables are left absent on purpose.
        exec(QStringLiteral("CREATE TABLE stats_range (row_id INTEGER PRIMARY KEY, file_count, types, headwords)"));
        exec(QStringLiteral("INSERT INTO stats_range (file_count, types, headwords) VALUES (1, 10, 8), (2, 3, 3)"));
        // readAll takes a file path rather than the test connection and opens the store itself.
        const Result<StatsTableSet> tables = StatsTableData::readAll(m_db.databaseName());
        QVERIFY2(tables.ok(), qPrintable(tables.error()));
        QCOMPARE(tables->size(), 6);
        QCOMPARE(tables->at(3)->rowCount(), 2); // the range table, fourth in tab order
        // Row 1, column 2 is the second row's types value, 3, and it comes back as a 64-bit
        // integer.
        QCOMPARE(tables->at(3)->value(1, 2), QVariant(qint64(3)));
        // An absent table takes its place in the set as an empty table; the set as a whole still
        // succeeds.
        QCOMPARE(tables->at(4)->columnCount(), 0); // a table the store does not hold

        // The directory does not exist, so opening the store fails and the whole result is an
        // error.
        const Result<StatsTableSet> none = StatsTableData::readAll(m_dir.filePath(QStringLiteral("no/such/store.db")));
        QVERIFY(!none.ok());
        QVERIFY(!none.error().isEmpty());
        // The readers' connections are gone again.
        for (const QString &name : QSqlDatabase::connectionNames())
            QVERIFY2(!name.startsWith(QStringLiteral("stats_reader_")), qPrintable(name));
    }

    void modelShowsTheTable()
    {
        exec(QStringLiteral("CREATE TABLE t (row_id INTEGER PRIMARY KEY, type TEXT, freq INTEGER)"));
        exec(QStringLiteral("INSERT INTO t (type, freq) VALUES ('cat', 3), ('dog', 1), (NULL, 0)"));
        auto data = std::make_shared<const StatsTableData>(StatsTableData::read(m_db, QStringLiteral("t")));
        StatsTableModel model(data, { QStringLiteral("row_id"), QStringLiteral("type"), QStringLiteral("freq") });
        // The tester checks the model's structural rules while the rest of the test runs and
        // reports breaches as QtTest failures.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.columnCount(), 3);
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("freq"));
        QCOMPARE(model.headerData(0, Qt::Vertical).toInt(), 1);
        QCOMPARE(model.index(1, 1).data().toString(), QStringLiteral("dog"));
        // The edit role gives the raw stored value, a qint64, rather than display text.
        QCOMPARE(model.index(0, 2).data(Qt::EditRole), QVariant(qint64(3)));
        // A NULL cell stays null in the model; it is not shown as an empty string.
        QVERIFY(model.index(2, 1).data().isNull());
        QVERIFY(!(model.flags(model.index(0, 1)) & Qt::ItemIsEditable));
        QVERIFY(!model.index(0, 1).data(Qt::DecorationRole).isValid());
    }
};

// A GUI-less main is enough because no widget is created here.
QTEST_GUILESS_MAIN(TestStatsTableData)
#include "test_statstabledata.moc"
