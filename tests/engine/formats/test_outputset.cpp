/*
 * Tests OutputSet. After open(), a set of files is written under staged paths, then commit() puts
 * them in place together, and until then the real files are untouched. A successful commit leaves
 * only the final files. A commit that fails part-way must undo the files already moved and restore
 * the ones they replaced, leaving no extra entries, hidden ones included.
 */
#include "formats/OutputSet.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"

using namespace tallymere;

namespace
{
// Aborts the whole test run through qFatal if the file cannot be opened or is written short.
void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}
} // namespace

class TestOutputSet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void replacesTheSetAndLeavesNoTrace()
    {
        QTemporaryDir dir;
        write(dir.filePath(QStringLiteral("a.tsv")), "old a");
        write(dir.filePath(QStringLiteral("other.txt")), "not in the set");
        {
            // The inner scope ends the OutputSet's life before the folder is checked, so whatever
            // it does on destruction has happened by then.
            OutputSet set(dir.path());
            QVERIFY(set.open().ok());
            write(set.stagedPath(QStringLiteral("a.tsv")), "new a");
            write(set.stagedPath(QStringLiteral("b.tsv")), "new b");
            QCOMPARE(
                TestSupport::readFile(dir.filePath(QStringLiteral("a.tsv"))), QByteArray("old a")); // nothing moved yet
            // commit gets the names to move: a.tsv replaces an old file and b.tsv is new.
            QVERIFY(set.commit({ QStringLiteral("a.tsv"), QStringLiteral("b.tsv") }).ok());
        }
        QCOMPARE(TestSupport::readFile(dir.filePath(QStringLiteral("a.tsv"))), QByteArray("new a"));
        QCOMPARE(TestSupport::readFile(dir.filePath(QStringLiteral("b.tsv"))), QByteArray("new b"));
        // Hidden entries are listed too, so any leftover staging file or folder would fail this
        // check; other.txt, outside the set, is kept.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            (QStringList { QStringLiteral("a.tsv"), QStringLiteral("b.tsv"), QStringLiteral("other.txt") }));
    }

    void failuresLeaveTheFolderAsItWas_data()
    {
        QTest::addColumn<bool>("folderInTheWay"); // else the third file is missing when the set is moved
        QTest::newRow("a folder holds the third name") << true;
        QTest::newRow("the third file fails while the set is moved") << false;
    }

    // The third file cannot be put in place: the two before it are not
    // moved, or are taken back with the files they replaced restored.
    void failuresLeaveTheFolderAsItWas()
    {
        QFETCH(bool, folderInTheWay);
        QTemporaryDir dir;
        write(dir.filePath(QStringLiteral("a.tsv")), "old a");
        // A non-empty folder named c.tsv blocks the third name.
        if (folderInTheWay)
            TestSupport::writeFile(dir.path(), QStringLiteral("c.tsv/inside"), "a folder in the way");
        {
            OutputSet set(dir.path());
            QVERIFY(set.open().ok());
            for (const char *name : { "a.tsv", "b.tsv", "c.tsv" }) {
                // Without the folder, c.tsv is never staged, so moving it fails.
                if (folderInTheWay || qstrcmp(name, "c.tsv") != 0)
                    write(set.stagedPath(QString::fromUtf8(name)), QByteArray("new ") + name);
            }
            const Status status
                = set.commit({ QStringLiteral("a.tsv"), QStringLiteral("b.tsv"), QStringLiteral("c.tsv") });
            QVERIFY(!status.ok());
            // The error begins with the final path of the file that failed, then a colon and a
            // space.
            QVERIFY2(status.error().startsWith(dir.filePath(QStringLiteral("c.tsv")) + QStringLiteral(": ")),
                qPrintable(status.error()));
        }
        QCOMPARE(TestSupport::readFile(dir.filePath(QStringLiteral("a.tsv"))), QByteArray("old a"));
        // b.tsv had no old file, so undoing the commit removes it entirely.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("b.tsv"))));
        QStringList left { QStringLiteral("a.tsv") };
        if (folderInTheWay) {
            QCOMPARE(
                TestSupport::readFile(dir.filePath(QStringLiteral("c.tsv/inside"))), QByteArray("a folder in the way"));
            left << QStringLiteral("c.tsv");
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), left);
    }

    void folderThatCannotBeWritten()
    {
        QTemporaryDir dir;
        // open() on a folder that does not exist fails with a message, and a commit after that
        // failed open fails too.
        OutputSet set(dir.filePath(QStringLiteral("missing")));
        const Status status = set.open();
        QVERIFY(!status.ok());
        QVERIFY(!status.error().isEmpty());
        QVERIFY(!set.commit({ QStringLiteral("a.tsv") }).ok());
    }
};

QTEST_GUILESS_MAIN(TestOutputSet)
#include "test_outputset.moc"
