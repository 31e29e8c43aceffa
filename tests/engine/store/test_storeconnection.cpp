#include "store/StoreConnection.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"

using namespace tallymere;

class TestStoreConnection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Only Windows is expected to use write-ahead logging. Linux and macOS keep the rollback
    // journal in delete mode.
    void pragmasByPlatform_data()
    {
        QTest::addColumn<int>("platform");
        QTest::addColumn<QString>("journal");
        QTest::newRow("windows") << int(Platform::Windows) << QStringLiteral("wal");
        QTest::newRow("linux") << int(Platform::Linux) << QStringLiteral("delete");
        QTest::newRow("macos") << int(Platform::MacOS) << QStringLiteral("delete");
    }

    void pragmasByPlatform()
    {
        QFETCH(int, platform);
        QFETCH(QString, journal);
        QTemporaryDir dir;
        // The path does not exist yet, so open must create the file; the next check confirms it is
        // there.
        auto opened = StoreConnection::open(dir.filePath(QStringLiteral("new.db")), Platform(platform));
        QVERIFY2(opened.ok(), qPrintable(opened.error()));
        auto &connection = *opened.value();
        QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("new.db"))));
        QCOMPARE(connection.scalar(QStringLiteral("PRAGMA journal_mode"))->toString(), journal);
        QCOMPARE(connection.scalar(QStringLiteral("PRAGMA synchronous"))->toInt(), 1); // NORMAL
        // busy_timeout is in milliseconds, so a locked database is retried for five seconds before
        // the call fails.
        QCOMPARE(connection.scalar(QStringLiteral("PRAGMA busy_timeout"))->toInt(), 5000);
    }

    void rowsAreMapsByColumnName()
    {
        QTemporaryDir dir;
        auto connection = TestSupport::openStore(dir);
        QVERIFY(connection->exec(QStringLiteral("CREATE TABLE t (a INTEGER, b TEXT, c REAL, d BLOB)")).ok());
        // 1 << 40 needs more than 32 bits, so reading it back proves integers keep 64 bits. The
        // text has non-ASCII letters, and the empty QVariant binds as SQL NULL.
        QVERIFY(connection
                    ->exec(QStringLiteral("INSERT INTO t VALUES (?, ?, ?, ?)"),
                        { qint64(1) << 40, QStringLiteral("ünï"), 2.5, QVariant() })
                    .ok());
        // Column b is selected under the alias label, so the row's key must be the alias and not
        // the table's column name.
        const auto rows = connection->rows(QStringLiteral("SELECT a, b AS label, c, d FROM t"));
        QVERIFY(rows.ok());
        QCOMPARE(rows->size(), 1);
        const Row row = rows->first();
        QCOMPARE(row.value(QStringLiteral("a")).toLongLong(), qint64(1) << 40);
        QCOMPARE(row.value(QStringLiteral("label")).toString(), QStringLiteral("ünï"));
        QCOMPARE(row.value(QStringLiteral("c")).toDouble(), 2.5);
        QVERIFY(row.value(QStringLiteral("d")).isNull());
    }

    void errorsComeBackAsText()
    {
        QTemporaryDir dir;
        auto connection = TestSupport::openStore(dir);
        const auto rows = connection->rows(QStringLiteral("SELECT * FROM missing"));
        QVERIFY(!rows.ok());
        QVERIFY(rows.error().contains(QStringLiteral("no such table")));

        // The folders on this path do not exist, so open must fail with a non-empty message rather
        // than create them.
        auto opened = StoreConnection::open(dir.filePath(QStringLiteral("no/such/folder/x.db")));
        QVERIFY(!opened.ok());
        QVERIFY(!opened.error().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestStoreConnection)
#include "test_storeconnection.moc"
