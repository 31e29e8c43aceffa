/*
 * Tests how StoreConnection::open decides whether an SQLite file belongs to this program.
 * makeDatabase first writes each file through SQLiteCpp directly, and the store then opens it. New
 * files, empty databases, databases with the kEarlierStore table layout and files already marked
 * with the store's id are accepted, and each comes out carrying StoreIdentity::kApplicationId.
 * Databases with other tables, a view or another application id are refused, with a message that
 * names what the file holds. The file's bytes must stay exactly as they were. A file that is not
 * SQLite at all is refused the same way and also stays unchanged.
 */
#include "store/StoreConnection.h"
#include "store/StoreIdentity.h"

#include <SQLiteCpp/Database.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"

using namespace tallymere;

namespace
{
// A database written by SQLite directly, as another program (or an earlier
// version of this one) would leave it.
void makeDatabase(const QString &path, const QStringList &statements)
{
    SQLite::Database db(QFile::encodeName(path).toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    for (const QString &statement : statements)
        db.exec(statement.toStdString());
}

// One string with several statements: exec runs them all, so this single entry makes six tables
// and inserts one row.
const QString kEarlierStore = QStringLiteral(
    "CREATE TABLE level_colors (level INTEGER NOT NULL, pre_tag TEXT NOT NULL, post_tag TEXT NOT NULL);"
    "CREATE TABLE file_ids (file_id INTEGER NOT NULL, file_name TEXT NOT NULL, file_path TEXT NOT NULL);"
    "CREATE TABLE level_lists (type TEXT NOT NULL, pos TEXT, headword TEXT NOT NULL, list_id INTEGER NOT NULL, "
    "list_name TEXT NOT NULL, list_path TEXT NOT NULL);"
    "CREATE TABLE profile (token TEXT NOT NULL, token_lc TEXT NOT NULL, pos TEXT, headword TEXT, file_id INTEGER NOT "
    "NULL, file_offset INTEGER NOT NULL, level INTEGER DEFAULT 2, token_ws TEXT NOT NULL);"
    "CREATE TABLE stats_types (row_id INTEGER PRIMARY KEY, type TEXT, headword TEXT, level INT, freq INT, range INT, "
    "file_1_freq DEFAULT 0);"
    "CREATE TABLE temp_token_counts (token_lc TEXT, headword TEXT, file_count INT, file_id, level INT);"
    "INSERT INTO level_colors VALUES (0, 'a', 'b');");
} // namespace

class TestStoreIdentity : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void acceptedAndMarked_data()
    {
        QTest::addColumn<QStringList>("statements"); // empty: no file at all
        // An empty list makes the test skip makeDatabase, so open meets no file at all.
        QTest::newRow("new file") << QStringList();
        QTest::newRow("empty database") << QStringList { QStringLiteral("PRAGMA user_version = 0") };
        QTest::newRow("store of an earlier version") << QStringList { kEarlierStore };
        // The row name treats this id as the store's own mark. The table inside matches no store
        // layout, so acceptance rests on the mark alone.
        QTest::newRow("marked store") << QStringList { QStringLiteral("PRAGMA application_id = 1414289741"),
            QStringLiteral("CREATE TABLE anything (x)") };
    }

    void acceptedAndMarked()
    {
        QFETCH(QStringList, statements);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("store.db"));
        if (!statements.isEmpty())
            makeDatabase(path, statements);
        auto opened = StoreConnection::open(path);
        QVERIFY2(opened.ok(), qPrintable(opened.error()));
        // Every accepted file, whether new or old, must end up marked with the store's application
        // id.
        QCOMPARE(
            opened.value()->scalar(QStringLiteral("PRAGMA application_id"))->toInt(), StoreIdentity::kApplicationId);
        // The connection must still be usable after acceptance. A create that leaves an existing
        // level_colors table in place has to succeed.
        QVERIFY(opened.value()->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS level_colors (level)")).ok());
    }

    void foreignDatabaseIsRefusedUnchanged_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QStringList>("named"); // what the message tells of the file
        // named holds fragments the refusal must contain; here the table names appear joined by a
        // comma.
        QTest::newRow("other tables") << QStringList { QStringLiteral("PRAGMA journal_mode = WAL"),
            QStringLiteral("CREATE TABLE customers (id, name)"), QStringLiteral("CREATE TABLE orders (id)"),
            QStringLiteral("INSERT INTO customers VALUES (1, 'Ada')") }
                                      << QStringList { QStringLiteral("customers, orders") };
        // A table named profile is not enough on its own, because its columns differ from the
        // store's profile. The list in the message ends with a full stop.
        QTest::newRow("a table named profile of other columns")
            << QStringList { QStringLiteral("CREATE TABLE profile (user TEXT, email TEXT)"),
                   QStringLiteral("INSERT INTO profile VALUES ('ada', 'a@b')") }
            << QStringList { QStringLiteral("tables profile.") };
        // The file holds seven tables. The message names the first five and counts the rest, so 7
        // - 5 gives "and 2 more".
        QTest::newRow("store tables beside others")
            << QStringList { kEarlierStore, QStringLiteral("CREATE TABLE notes (t)") }
            << QStringList { QStringLiteral("level_colors, file_ids, level_lists, profile, stats_types and 2 more") };
        // A view is listed among the tables in the message.
        QTest::newRow("a view") << QStringList { QStringLiteral("CREATE VIEW v AS SELECT 1") }
                                << QStringList { QStringLiteral("tables v.") };
        // The foreign id is shown in hexadecimal (1234 is 0x4D2), followed by the tables the file
        // holds.
        QTest::newRow("marked by another program")
            << QStringList { QStringLiteral("PRAGMA application_id = 1234"), QStringLiteral("CREATE TABLE t (x)") }
            << QStringList { QStringLiteral("application id 0x4D2"), QStringLiteral("with the tables t") };
    }

    // Another program's SQLite file given as the store keeps every byte.
    void foreignDatabaseIsRefusedUnchanged()
    {
        QFETCH(QStringList, statements);
        QFETCH(QStringList, named);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("theirs.sqlite"));
        makeDatabase(path, statements);
        // The file is read before the open so that the final comparison proves the refusal wrote
        // nothing at all.
        const QByteArray before = TestSupport::readFile(path);
        auto opened = StoreConnection::open(path);
        QVERIFY(!opened.ok());
        // The message must begin with the path exactly as it was passed to open.
        QVERIFY2(opened.error().startsWith(QStringLiteral("The file %1 is not a store of this program").arg(path)),
            qPrintable(opened.error()));
        for (const QString &text : named)
            QVERIFY2(opened.error().contains(text), qPrintable(opened.error()));
        QCOMPARE(TestSupport::readFile(path), before);
    }

    void notADatabase()
    {
        QTemporaryDir dir;
        // 4096 bytes of 'x' have no SQLite header, so SQLite itself reports that the file is not a
        // database.
        const QString path = TestSupport::writeFile(dir.path(), QStringLiteral("notes.db"), QByteArray(4096, 'x'));
        auto opened = StoreConnection::open(path);
        QVERIFY(!opened.ok());
        QVERIFY2(opened.error().contains(QStringLiteral("not a database")), qPrintable(opened.error()));
        QCOMPARE(TestSupport::readFile(path), QByteArray(4096, 'x'));
    }
};

QTEST_GUILESS_MAIN(TestStoreIdentity)
#include "test_storeidentity.moc"
