#include "statistics/StatsExport.h"
#include "statistics/StatsTables.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"

using namespace tallymere;

// Exports of the statistics tables when the store cannot be read to the end:
// the files already there are kept, and the message says the store failed.
class TestStatsExport : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<StoreConnection> m_store;

private Q_SLOTS:
    // Five sound tables; the coverage table gives its header, then its read
    // fails (abs() of the smallest integer is an error SQLite raises while
    // stepping, as a lock held past the busy time-out would be).
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_store = TestSupport::openStore(*m_dir, QStringLiteral("export.db"));
        for (const StatsTableInfo &info : statsTables()) {
            if (info.table == QStringLiteral("stats_coverage"))
                continue;
            QVERIFY(m_store->exec(QStringLiteral("CREATE TABLE %1 (row_id INTEGER, name TEXT)").arg(info.table)).ok());
            QVERIFY(m_store->exec(QStringLiteral("INSERT INTO %1 VALUES (1, 'go')").arg(info.table)).ok());
        }
        QVERIFY(m_store
                    ->exec(QStringLiteral("CREATE VIEW stats_coverage AS SELECT 1 AS row_id, 'go' AS list_name "
                                          "UNION ALL SELECT 2, abs(-9223372036854775807 - 1)"))
                    .ok());
    }

    void cleanup()
    {
        m_store.reset();
        m_dir.reset();
    }

    void tsvKeepsTheOldFileAndBlamesTheStore()
    {
        const QString folder = m_dir->filePath(QStringLiteral("tsv"));
        const QString coverage = TestSupport::writeFile(folder, QStringLiteral("stats_coverage.tsv"), "old\n\n");
        const ListReadErrors failures = export_stats_tsv(*m_store, folder);
        QCOMPARE(failures.size(), 1);
        QCOMPARE(failures.first().path, coverage);
        QVERIFY2(failures.first().error.startsWith(QStringLiteral("The store could not be read: integer overflow")),
            qPrintable(failures.first().error));
        // The set is replaced whole or not at all: no table of this export is written.
        QCOMPARE(TestSupport::readFile(coverage), QByteArray("old\n\n"));
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList { QStringLiteral("stats_coverage.tsv") });

        // A file that cannot be written says so.
        const ListReadErrors unwritable = export_stats_tsv(*m_store, m_dir->filePath(QStringLiteral("missing")));
        QCOMPARE(unwritable.size(), statsTables().size());
        QVERIFY2(unwritable.first().error.startsWith(QStringLiteral("The file could not be written: ")),
            qPrintable(unwritable.first().error));
    }

    void workbookKeepsTheOldFileAndBlamesTheStore()
    {
        const QString path = TestSupport::writeFile(m_dir->path(), QStringLiteral("x.xlsx"), "old workbook");
        const Status status = export_stats_workbook(*m_store, path);
        QVERIFY(!status.ok());
        QCOMPARE(status.error(),
            QStringLiteral("The sheet \"Coverage Stats\" stopped at row 2: The store could not be read: integer "
                           "overflow"));
        QCOMPARE(TestSupport::readFile(path), QByteArray("old workbook"));
    }
};

QTEST_GUILESS_MAIN(TestStatsExport)
#include "test_statsexport.moc"
