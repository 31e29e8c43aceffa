/*
 * Tests the copy tables WidgetViewCopyContents and TableWidgetCopyContents. Their copy writes
 * tab-separated text to the clipboard: a header line of column titles, then one line per row. One
 * case fills an SQLite store with a single statistics cell, reads it back through readStatsTable
 * and through a QSqlTableModel shown in the view, and requires the same text from both. Other
 * cases use statsModel, an in-memory four-column model, to check selected blocks, sorting,
 * filtering and hidden columns. The last cases check the item table's row adding, its empty cells
 * and its double-click signal.
 */
#include "statistics/StatsTables.h"
#include "widgets/shared/CopyableTables.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QSqlDatabase>
#include <QSqlTableModel>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"

using namespace tallymere;

namespace
{
QString clipboardText()
{
    return QApplication::clipboard()->text();
}

// Four columns: row_id, word, count, share; three rows.
QStandardItemModel *statsModel(QObject *parent)
{
    // Starts with zero rows and four columns; appendRow adds the three rows below.
    auto *model = new QStandardItemModel(0, 4, parent);
    model->setHorizontalHeaderLabels(
        { QStringLiteral("row_id"), QStringLiteral("word"), QStringLiteral("count"), QStringLiteral("share") });
    // The third row's share is a null QVariant, so the cases can see how an empty cell is copied.
    const QList<QVariantList> rows { { 1, QStringLiteral("the"), 50, 50.0 }, { 2, QStringLiteral("cat"), 7, 12.35 },
        { 3, QStringLiteral("sat"), 12, QVariant() } };
    for (const QVariantList &values : rows) {
        QList<QStandardItem *> items;
        for (const QVariant &value : values) {
            auto *item = new QStandardItem;
            // Values go in as DisplayRole variants, so counts stay numbers and sort by value
            // through a proxy.
            item->setData(value, Qt::DisplayRole);
            items << item;
        }
        model->appendRow(items);
    }
    return model;
}
} // namespace

class TestCopyableTables : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A statistics cell is copied from the viewer's model as the export writes
    // it from the store.
    void copyAndExportGiveTheSameCellText_data()
    {
        QTest::addColumn<QString>("stored"); // an SQL literal
        QTest::addColumn<QString>("text");
        // A small real is written out in plain decimals, not in exponent form.
        QTest::newRow("small real") << QStringLiteral("5e-05") << QStringLiteral("0.00005");
        // A large real is written out in full, with a trailing ".0" that marks it as a real.
        QTest::newRow("large real") << QStringLiteral("1e21") << QStringLiteral("1000000000000000000000.0");
        // A whole real keeps its ".0", which tells it apart from the integer 50 in the next row.
        QTest::newRow("whole real") << QStringLiteral("50.0") << QStringLiteral("50.0");
        QTest::newRow("real") << QStringLiteral("12.35") << QStringLiteral("12.35");
        QTest::newRow("integer") << QStringLiteral("50") << QStringLiteral("50");
        QTest::newRow("negative integer") << QStringLiteral("-1234567890123") << QStringLiteral("-1234567890123");
        QTest::newRow("text") << QStringLiteral("'TOTAL'") << QStringLiteral("TOTAL");
        // Digits stored as text come out without quotes, the same as a number would.
        QTest::newRow("digits as text") << QStringLiteral("'2000'") << QStringLiteral("2000");
        // SQL NULL gives an empty cell.
        QTest::newRow("null") << QStringLiteral("NULL") << QString();
    }

    void copyAndExportGiveTheSameCellText()
    {
        QFETCH(QString, stored);
        QFETCH(QString, text);
        QTemporaryDir dir;
        auto store = TestSupport::openStore(dir);
        // The value column has no declared type, so SQLite keeps each inserted literal's own
        // storage class (real, integer, text or null).
        QVERIFY(store->exec(QStringLiteral("CREATE TABLE stats_range (row_id INTEGER, value)")).ok());
        QVERIFY(store->exec(QStringLiteral("INSERT INTO stats_range VALUES (1, %1)").arg(stored)).ok());

        // Row 0 of the export is the header, so at(1).at(1) is the value of the single data row.
        const Result<TextRows> exported = readStatsTable(*store, QStringLiteral("stats_range"));
        QVERIFY2(exported.ok(), qPrintable(exported.error()));
        QCOMPARE(exported->at(1).at(1), text);

        // QSqlDatabase connections are named for the whole process, so each data row uses its own
        // name.
        const QString name = QStringLiteral("copy_") + QString::fromLatin1(QTest::currentDataTag());
        {
            // The database handle and the model live in this block so they are destroyed before
            // removeDatabase; otherwise Qt reports the connection as still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(store->path());
            QVERIFY(db.open());
            QSqlTableModel model(nullptr, db);
            model.setTable(QStringLiteral("stats_range"));
            QVERIFY(model.select());
            WidgetViewCopyContents view;
            view.setModel(&model);
            view.selectAll();
            view.copyTableItems();
            const QStringList lines = clipboardText().split(QLatin1Char('\n'));
            QCOMPARE(lines.at(1), QStringLiteral("1\t") + text);
            QCOMPARE(view.getContents().at(1).at(1), text);
        }
        QSqlDatabase::removeDatabase(name);
    }

    void viewCopiesSelectedBlock()
    {
        WidgetViewCopyContents view;
        view.setModel(statsModel(&view));
        QApplication::clipboard()->setText(QStringLiteral("before"));
        // With nothing selected, copy leaves the clipboard unchanged.
        view.copyTableItems();
        QCOMPARE(clipboardText(), QStringLiteral("before"));

        auto *selection = view.selectionModel();
        // Selecting cells (0,1) and (2,3) gives a bounding block of rows 0 to 2 and columns 1 to
        // 3. Only columns holding a selected cell get a header title, so count's title is blank.
        selection->select(view.model()->index(0, 1), QItemSelectionModel::Select);
        selection->select(view.model()->index(2, 3), QItemSelectionModel::Select);
        // Ctrl+C takes the same copy path as copyTableItems.
        QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
        // A 3 by 3 block: the unselected middle stays empty, the null share too.
        QCOMPARE(clipboardText(), QStringLiteral("word\t\tshare\nthe\t\t\n\t\t\n\t\t\n\n"));
        QVERIFY(QApplication::clipboard()->mimeData()->formats().contains(QStringLiteral("text/plain")));
    }

    void viewFollowsSortFilterAndHiddenColumns()
    {
        WidgetViewCopyContents view;
        auto *proxy = new QSortFilterProxyModel(&view);
        proxy->setSourceModel(statsModel(&view));
        // The filter matches against column 1, the word.
        proxy->setFilterKeyColumn(1);
        proxy->setFilterFixedString(QStringLiteral("t")); // the, cat, sat
        view.setModel(proxy);
        view.setColumnHidden(0, true);
        // Sorting by count ascending puts cat (7) before sat (12).
        view.sortByColumn(2, Qt::AscendingOrder);
        // The filter is narrowed after sorting, so the result must respect both.
        proxy->setFilterFixedString(QStringLiteral("at")); // cat, sat

        // The expected text includes the hidden row_id column, so getContentsText does not skip
        // hidden columns.
        const QString expected = QStringLiteral("row_id\tword\tcount\tshare\n2\tcat\t7\t12.35\n3\tsat\t12\t\n");
        QCOMPARE(view.getContentsText(), expected);
        // Three rows: the header plus cat and sat.
        QCOMPARE(view.getContents().size(), 3);

        // Select All takes every cell, the hidden row_id column included.
        QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
        // The keyboard copy ends with one more newline than getContentsText.
        QCOMPARE(clipboardText(), expected + QLatin1Char('\n'));
    }

    void itemTableAddsRowsIntactAndCopies()
    {
        TableWidgetCopyContents table;
        table.setColumnCount(2);
        table.setHorizontalHeaderLabels({ QStringLiteral("Item"), QStringLiteral("Frequency") });
        // Sorting is turned on before rows are added, so each batch lands in descending count
        // order.
        table.sortByColumn(1, Qt::DescendingOrder);
        table.addDictTuples(
            { { QStringLiteral("cat"), 9 }, { QStringLiteral("the"), 10 }, { QStringLiteral("a"), 2 } });
        // A later batch is merged into the sort, so mat with 100 goes to the top.
        table.addDictTuples({ { QStringLiteral("mat"), 100 } });
        QCOMPARE(table.rowCount(), 4);
        // Every word keeps its own count, and counts sort as numbers.
        const QStringList words { QStringLiteral("mat"), QStringLiteral("the"), QStringLiteral("cat"),
            QStringLiteral("a") };
        const QList<int> counts { 100, 10, 9, 2 };
        for (int r = 0; r < 4; ++r) {
            QCOMPARE(table.item(r, 0)->text(), words.at(r));
            // Counts are stored as numbers. As text, a descending sort would give 9, 2, 100, 10
            // instead of 100, 10, 9, 2.
            QCOMPARE(table.item(r, 1)->data(Qt::DisplayRole).toInt(), counts.at(r));
        }

        QApplication::clipboard()->setText(QStringLiteral("before"));
        QTest::keyClick(&table, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboardText(), QStringLiteral("before"));
        // The range covers rows 1 to 2 and columns 0 to 1, which are "the" and "cat" after
        // sorting.
        table.setRangeSelected(QTableWidgetSelectionRange(1, 0, 2, 1), true);
        QTest::keyClick(&table, Qt::Key_C, Qt::ControlModifier);
        // Unlike the view's copy, the item table adds no extra blank line at the end.
        QCOMPARE(clipboardText(), QStringLiteral("Item\tFrequency\nthe\t10\ncat\t9\n"));
    }

    void itemTableEmptyCellsAndHeaders()
    {
        TableWidgetCopyContents table;
        table.setRowCount(2);
        table.setColumnCount(2);
        table.setItem(0, 0, new QTableWidgetItem(QStringLiteral("x")));
        table.selectAll();
        table.copyTableItems();
        // With no header labels the header line is just the tab, and a cell with no item is copied
        // as an empty string.
        QCOMPARE(clipboardText(), QStringLiteral("\t\nx\t\n\t\n"));
    }

    void doubleClickOnlyOnText()
    {
        TableWidgetCopyContents table;
        table.setColumnCount(2);
        table.addDictTuples({ { QStringLiteral("cat"), 9 } });
        QSignalSpy spy(&table, &TableWidgetCopyContents::doubleClickAction);
        // A double-click on the count column emits nothing.
        Q_EMIT table.cellDoubleClicked(0, 1);
        QCOMPARE(spy.size(), 0);
        Q_EMIT table.cellDoubleClicked(0, 0);
        QCOMPARE(spy.size(), 1);
        // The signal's third argument carries the text of the cell that was double-clicked.
        QCOMPARE(spy.first().at(2).toString(), QStringLiteral("cat"));
    }
};

QTEST_MAIN(TestCopyableTables)
#include "test_copyabletables.moc"
