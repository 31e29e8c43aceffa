/*
 * Tests the file-id registry: how registeredFileName names a path, how FileIdAllocator derives ids
 * from path hashes, and how FileHashTableManager keeps the file_ids table. The allocator's ids are
 * checked without a store. The manager is checked on a fresh store through adding, looking up,
 * deleting and rebuilding from Settings::TARGET_FILES_PATHS. The signal spies fix how many times
 * each Notifier signal fires.
 */
#include "config/Settings.h"
#include "store/FileHashTableManager.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"

using namespace tallymere;

class TestFileHashTableManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void registeredNames_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        // Only the last extension is dropped: "report.final.txt" gives "report.final", while a
        // name starting with a dot stays whole and a dot in a folder name is ignored.
        QTest::newRow("two dots") << QStringLiteral("/a/b/report.final.txt") << QStringLiteral("report.final");
        QTest::newRow("plain") << QStringLiteral("/a/notes.TXT") << QStringLiteral("notes");
        QTest::newRow("no extension") << QStringLiteral("/a/README") << QStringLiteral("README");
        QTest::newRow("leading dot") << QStringLiteral("/a/.hidden") << QStringLiteral(".hidden");
        QTest::newRow("dot in folder") << QStringLiteral("/a.b/c") << QStringLiteral("c");
        // The inline name has no folder or extension and comes back unchanged.
        QTest::newRow("inline") << QStringLiteral("viewer_inline_data") << QStringLiteral("viewer_inline_data");
    }

    void registeredNames()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QCOMPARE(registeredFileName(path), name);
    }

    void idsAreStableAndDistinct()
    {
        const QString a = QStringLiteral("/texts/a.txt");
        QCOMPARE(FileIdAllocator::idFor(a), FileIdAllocator::idFor(a));
        QVERIFY(FileIdAllocator::idFor(a) != FileIdAllocator::idFor(QStringLiteral("/texts/b.txt")));
        // The inline path's id is the path string itself, not a number.
        QCOMPARE(FileIdAllocator::idFor(QStringLiteral("viewer_inline_data")),
            QVariant(QStringLiteral("viewer_inline_data")));

        // Another path already holds the hash of this one: it gets the next free number.
        const QString colliding = QStringLiteral("/texts/colliding.txt");
        // Reserving the hash for another path makes it taken, so the colliding path moves on to
        // hash + 1, e.g. h becomes h + 1, and keeps that id on later calls.
        const qint64 hash = FileIdAllocator::hashOf(colliding);
        FileIdAllocator::reserve(hash, QStringLiteral("/somewhere/else.txt"));
        const FileId id = FileIdAllocator::idFor(colliding);
        QCOMPARE(id.toLongLong(), hash + 1);
        QCOMPARE(FileIdAllocator::idFor(colliding), id);
    }

    void registerLookUpDelete()
    {
        QTemporaryDir dir;
        auto connection = TestSupport::openStore(dir);
        FileHashTableManager manager(*connection);
        QVERIFY(manager.initialize_table().ok());

        const QString path = QStringLiteral("/x/report.final.txt");
        QVERIFY(!manager.get_existing_file_id(path));
        // Adding the same path twice succeeds both times and writes two rows, as the size check
        // below shows.
        const auto first = manager.add_value_to_db(path);
        const auto second = manager.add_value_to_db(path);
        QVERIFY(first.ok() && second.ok());
        QCOMPARE(manager.get_file_file_id_pairs()->size(), 2);
        // Looking the path up returns the id of the first add.
        QCOMPARE(*manager.get_existing_file_id(path), first.value());

        // The inline entry becomes the third row; its file_id is the string itself and its name is
        // left as is.
        const auto inlineId = manager.add_value_to_db(QStringLiteral("viewer_inline_data"));
        const auto rows = connection->rows(QStringLiteral("SELECT file_id, file_name, file_path FROM file_ids"));
        QCOMPARE(rows->at(0).value(QStringLiteral("file_name")).toString(), QStringLiteral("report.final"));
        QCOMPARE(rows->at(2).value(QStringLiteral("file_id")), QVariant(QStringLiteral("viewer_inline_data")));
        QCOMPARE(rows->at(2).value(QStringLiteral("file_name")).toString(), QStringLiteral("viewer_inline_data"));
        QCOMPARE(*manager.get_existing_file_id(QStringLiteral("viewer_inline_data")), inlineId.value());

        // get_file_id emits signalFinished once and a first signalProgress of 0.
        QSignalSpy finished(&manager, &Notifier::signalFinished);
        QSignalSpy progress(&manager, &Notifier::signalProgress);
        QVERIFY(manager.get_file_id(path));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(progress.first().first().toInt(), 0);

        // An unregistered path in the list is no error; deleting the path removes both of its
        // rows, leaving only the inline one.
        QVERIFY(manager.delete_entries({ QStringLiteral("/not/registered.txt"), path }).ok());
        QVERIFY(!manager.get_existing_file_id(path));
        QCOMPARE(manager.get_file_file_id_pairs()->size(), 1);
    }

    // Without initialize_table a lookup finds nothing and a delete still succeeds, but an add
    // fails.
    void lookupOnMissingTableIsAbsent()
    {
        QTemporaryDir dir;
        auto connection = TestSupport::openStore(dir);
        FileHashTableManager manager(*connection);
        QVERIFY(!manager.get_existing_file_id(QStringLiteral("/a.txt")));
        QVERIFY(manager.delete_entries({ QStringLiteral("/a.txt") }).ok());
        QVERIFY(!manager.add_value_to_db(QStringLiteral("/a.txt")).ok());
    }

    // start drops earlier rows and registers the target paths in their order, returning a map from
    // each path to its id.
    void startRegistersTheTargetFilesAfresh()
    {
        QTemporaryDir dir;
        auto connection = TestSupport::openStore(dir);
        FileHashTableManager manager(*connection);
        QVERIFY(manager.initialize_table().ok());
        QVERIFY(manager.add_value_to_db(QStringLiteral("/old/left-over.txt")).ok());

        Settings::TARGET_FILES_PATHS = { QStringLiteral("/t/one.txt"), QStringLiteral("/t/two.docx") };
        QSignalSpy time(&manager, &Notifier::signalTime);
        const auto ids = manager.start();
        QVERIFY(ids.ok());
        QCOMPARE(time.size(), 1);
        // The single signalTime carries "Time taken: " as its first argument.
        QCOMPARE(time.first().first().toString(), QStringLiteral("Time taken: "));
        const auto rows = manager.get_file_file_id_pairs();
        QCOMPARE(rows->size(), 2);
        QCOMPARE(rows->at(0).value(QStringLiteral("file_path")).toString(), QStringLiteral("/t/one.txt"));
        QCOMPARE(rows->at(1).value(QStringLiteral("file_id")), ids->value(QStringLiteral("/t/two.docx")));
        // With no target paths, start succeeds and leaves the table empty.
        Settings::TARGET_FILES_PATHS.clear();
        QVERIFY(manager.start().ok());
        QCOMPARE(manager.get_file_file_id_pairs()->size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestFileHashTableManager)
#include "test_filehashtablemanager.moc"
