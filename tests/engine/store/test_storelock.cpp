#include "store/StoreLock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace tallymere;

class TestStoreLock : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // A lock file as the lock leaves it, for a process id and its program on a host.
    QString writeLockFile(
        const QString &store, qint64 pid, const QString &program, const QString &host = QSysInfo::machineHostName())
    {
        const QString lockPath = StoreLock::lockPathFor(store);
        QFile file(lockPath);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write the lock file");
        file.write(QByteArray::number(pid) + '\n' + program.toUtf8() + '\n' + host.toUtf8() + '\n');
        return lockPath;
    }

private Q_SLOTS:
    void oneHolderAtATime()
    {
        const QString store = m_dir.filePath(QStringLiteral("s.db"));
        StoreLock first;
        QVERIFY(first.tryLock(store).ok());
        QVERIFY(first.isLocked());
        QCOMPARE(first.lockPath(), QDir::cleanPath(store) + QStringLiteral(".lock"));
        QVERIFY(QFile::exists(first.lockPath()));

        StoreLock second;
        const Status refused = second.tryLock(store);
        QVERIFY(!refused.ok());
        QVERIFY(!second.isLocked());
        QVERIFY2(
            refused.error().contains(QStringLiteral("is in use by process %1").arg(QCoreApplication::applicationPid())),
            qPrintable(refused.error()));

        first.unlock();
        QVERIFY(!QFile::exists(StoreLock::lockPathFor(store)));
        QVERIFY(second.tryLock(store).ok());
    }

    // Every spelling of one store, a symbolic link to it included, shares the lock.
    void spellingsShareOneLock()
    {
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("sub")));
        const QString store = TestSupport::writeFile(m_dir.path(), QStringLiteral("sub/s.db"), "");
        const QString link = m_dir.filePath(QStringLiteral("link.db"));
        QVERIFY(QFile::link(store, link));
        StoreLock held;
        QVERIFY(held.tryLock(store).ok());
        for (const QString &spelling : QStringList {
                 m_dir.filePath(QStringLiteral("sub/./s.db")), m_dir.path() + QStringLiteral("/sub//s.db"), link }) {
            StoreLock other;
            QVERIFY2(!other.tryLock(spelling).ok(), qPrintable(spelling));
        }
    }

    // The lock holds the file, not a name of it: a hard link, or a symbolic
    // link to a store not made yet, meets the lock taken under another name.
    void otherNamesOfOneFile_data()
    {
        QTest::addColumn<QString>("held"); // the name locked first
        QTest::addColumn<QString>("other"); // the name tried next
        QTest::addColumn<int>("refusal");
        QTest::newRow("hard link") << QStringLiteral("names/s.db") << QStringLiteral("names/hard.db")
                                   << int(StoreLock::Refusal::HeldUnderAnotherName);
        QTest::newRow("the store through a dangling link")
            << QStringLiteral("names/dangling.db") << QStringLiteral("names/later.db") << int(StoreLock::Refusal::Held);
        QTest::newRow("the dangling link after its store")
            << QStringLiteral("names/later.db") << QStringLiteral("names/dangling.db") << int(StoreLock::Refusal::Held);
    }

    void otherNamesOfOneFile()
    {
        QFETCH(QString, held);
        QFETCH(QString, other);
        QFETCH(int, refusal);
        QTemporaryDir dir;
        const QString store = TestSupport::writeFile(dir.path(), QStringLiteral("names/s.db"), "");
        QCOMPARE(::link(QFile::encodeName(store).constData(),
                     QFile::encodeName(dir.filePath(QStringLiteral("names/hard.db"))).constData()),
            0);
        // A relative link to a store that does not exist yet.
        QVERIFY(QFile::link(QStringLiteral("later.db"), dir.filePath(QStringLiteral("names/dangling.db"))));
        QCOMPARE(StoreLock::storeLocation(dir.filePath(QStringLiteral("names/dangling.db"))),
            QFileInfo(dir.path()).canonicalFilePath() + QStringLiteral("/names/later.db"));

        StoreLock first;
        const Status taken = first.tryLock(dir.filePath(held));
        QVERIFY2(taken.ok(), qPrintable(taken.error()));
        StoreLock second;
        const Status refused = second.tryLock(dir.filePath(other));
        QVERIFY(!refused.ok());
        QCOMPARE(int(second.refusal()), refusal);
        QVERIFY2(refused.error().contains(QStringLiteral("is in use by")), qPrintable(refused.error()));
        QVERIFY(!second.isLocked());
        // The first holder keeps the store, and it is free once released.
        first.unlock();
        QVERIFY(second.tryLock(dir.filePath(other)).ok());
    }

    // A lock naming a process of another computer is never judged stale from
    // here: it is shown with its holder and the time it was taken, and taken
    // over only when asked, which a holder of this computer still refuses.
    void lockOfAnotherComputer()
    {
        const QString store = m_dir.filePath(QStringLiteral("shared.db"));
        const QString lockPath = writeLockFile(store, 4242, QStringLiteral("tallymere"), QStringLiteral("far-away"));
        const QDateTime since(QDate(2026, 3, 4), QTime(5, 6, 7));
        {
            QFile file(lockPath);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(since, QFileDevice::FileModificationTime));
        }
        StoreLock lock;
        const Status refused = lock.tryLock(store);
        QVERIFY(!refused.ok());
        QCOMPARE(lock.refusal(), StoreLock::Refusal::HeldOnAnotherHost);
        QCOMPARE(lock.holder().host, QStringLiteral("far-away"));
        QCOMPARE(lock.holder().since, since);
        QVERIFY2(refused.error().contains(QStringLiteral("locked by process 4242 (tallymere) on the computer far-away "
                                                         "since 2026-03-04 05:06:07")),
            qPrintable(refused.error()));
        // Asking again changes nothing; taking it over does.
        QVERIFY(!lock.tryLock(store).ok());
        const Status taken = lock.takeOver(store);
        QVERIFY2(taken.ok(), qPrintable(taken.error()));
        qint64 pid = 0;
        QString host, program;
        QVERIFY(QLockFile(lockPath).getLockInfo(&pid, &host, &program));
        QCOMPARE(pid, QCoreApplication::applicationPid());

        // Held here, the store is not taken over.
        StoreLock other;
        QVERIFY(!other.takeOver(store).ok());
        QCOMPARE(other.refusal(), StoreLock::Refusal::Held);
        QVERIFY(lock.isLocked());
    }

    // A store path naming something other than a file is refused before anything opens it.
    void storeThatIsNoFile()
    {
        const QString fifo = m_dir.filePath(QStringLiteral("fifo.db"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        StoreLock lock;
        const Status refused = lock.tryLock(fifo);
        QVERIFY(!refused.ok());
        QCOMPARE(lock.refusal(), StoreLock::Refusal::CannotLock);
        QVERIFY2(refused.error().contains(QStringLiteral("it is not a regular file")), qPrintable(refused.error()));
        QVERIFY(!QFile::exists(StoreLock::lockPathFor(fifo)));
    }

    // A lock left by a process that has ended is taken over; an old lock of
    // a live process is not.
    void staleLocks()
    {
        QProcess ended;
        ended.start(QStringLiteral("true"));
        QVERIFY(ended.waitForStarted());
        const qint64 deadPid = ended.processId();
        QVERIFY(ended.waitForFinished());
        const QString store = m_dir.filePath(QStringLiteral("stale.db"));
        writeLockFile(store, deadPid, QStringLiteral("true"));
        StoreLock lock;
        const Status taken = lock.tryLock(store);
        QVERIFY2(taken.ok(), qPrintable(taken.error()));
        lock.unlock();

        QProcess running;
        running.start(QStringLiteral("sleep"), { QStringLiteral("30") });
        QVERIFY(running.waitForStarted());
        const qint64 runningPid = running.processId();
        const QString lockPath = writeLockFile(store, runningPid, QStringLiteral("sleep"));
        QFile file(lockPath);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
        file.close();
        const Status refused = lock.tryLock(store);
        running.kill();
        running.waitForFinished();
        QVERIFY(!refused.ok());
        QVERIFY2(refused.error().contains(QStringLiteral("in use by process %1 (sleep)").arg(runningPid)),
            qPrintable(refused.error()));
    }

    void lockFileThatCannotBeMade()
    {
        StoreLock lock;
        const Status failed = lock.tryLock(m_dir.filePath(QStringLiteral("missing/s.db")));
        QVERIFY(!failed.ok());
        QVERIFY2(failed.error().contains(QStringLiteral("cannot be locked")), qPrintable(failed.error()));
    }
};

QTEST_GUILESS_MAIN(TestStoreLock)
#include "test_storelock.moc"
