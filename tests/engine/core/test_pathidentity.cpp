/*
 * Tests isSameFile and mergeSamePaths against a temporary folder holding two text files, a
 * symbolic link and a hard link to t/a.txt. The current folder is switched to the temporary one
 * for the whole test case, so relative spellings resolve there, and cleanupTestCase switches it
 * back.
 */
#include "core/PathIdentity.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include "TestSupport.h"

using namespace tallymere;

class TestPathIdentity : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Saved so cleanupTestCase can restore the process's current folder.
    QString m_oldCurrent;

private Q_SLOTS:
    void initTestCase()
    {
        TestSupport::writeFile(m_dir.path(), QStringLiteral("t/a.txt"), "a");
        TestSupport::writeFile(m_dir.path(), QStringLiteral("t/b.txt"), "b");
        // QFile::link makes a symbolic link on Unix.
        QVERIFY(QFile::link(m_dir.filePath(QStringLiteral("t/a.txt")), m_dir.filePath(QStringLiteral("link.txt"))));
        // ::link makes a hard link: another name for the same file, returning 0 on success.
        QVERIFY(::link(QFile::encodeName(m_dir.filePath(QStringLiteral("t/a.txt"))).constData(),
                    QFile::encodeName(m_dir.filePath(QStringLiteral("hard.txt"))).constData())
            == 0);
        m_oldCurrent = QDir::currentPath();
        // From here on, the relative paths in the tests resolve inside the temporary folder.
        QVERIFY(QDir::setCurrent(m_dir.path()));
    }
    void cleanupTestCase() { QDir::setCurrent(m_oldCurrent); }

    // One text spelled five ways, a hard link to it, and a text that is not
    // there spelled twice: the first spelling of each is kept, in order.
    void mergesSpellingsOfOneFile()
    {
        const QStringList given { QStringLiteral("t/b.txt"), QStringLiteral("t/a.txt"), QStringLiteral("./t/a.txt"),
            QStringLiteral("t//a.txt"), m_dir.filePath(QStringLiteral("t/a.txt")), QStringLiteral("link.txt"),
            QStringLiteral("hard.txt"), QStringLiteral("gone/x.txt"), QStringLiteral("gone/../gone/x.txt"),
            QStringLiteral("t/b.txt") };
        // The five spellings, the symbolic link and the hard link all fold into t/a.txt; the two
        // spellings of the missing file fold together too; the repeated t/b.txt is dropped.
        QCOMPARE(mergeSamePaths(given),
            (QStringList { QStringLiteral("t/b.txt"), QStringLiteral("t/a.txt"), QStringLiteral("gone/x.txt") }));
        QCOMPARE(mergeSamePaths({}), QStringList());
    }

    void sameFile_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("spelled otherwise") << QStringLiteral("t/a.txt") << QStringLiteral("./t//a.txt") << true;
        QTest::newRow("symbolic link") << QStringLiteral("link.txt") << QStringLiteral("t/a.txt") << true;
        QTest::newRow("hard link") << QStringLiteral("hard.txt") << QStringLiteral("t/a.txt") << true;
        // A folder is never the same as a file inside it.
        QTest::newRow("the folder and a file in it") << QStringLiteral("t") << QStringLiteral("t/a.txt") << false;
        QTest::newRow("two files") << QStringLiteral("t/a.txt") << QStringLiteral("t/b.txt") << false;
        // A path that does not exist matches no existing file, and two empty paths are not the
        // same.
        QTest::newRow("a file not there yet") << QStringLiteral("t/new.txt") << QStringLiteral("t/a.txt") << false;
        QTest::newRow("empty") << QString() << QString() << false;
    }

    void sameFile()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QCOMPARE(isSameFile(a, b), same);
        // Both argument orders are checked, so the result must not depend on order.
        QCOMPARE(isSameFile(b, a), same);
    }
};

QTEST_GUILESS_MAIN(TestPathIdentity)
#include "test_pathidentity.moc"
