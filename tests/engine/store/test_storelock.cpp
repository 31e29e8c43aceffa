#include "store/StoreLock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"

using namespace tallymere;

class TestStoreLock : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // A lock file as the lock leaves it, for a process id and its program.
    QString writeLockFile(const QString &store, qint64 pid, const QString &program)
    {
        const QString lockPath = StoreLock::lockPathFor(store);
        QFile file(lockPath);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write the lock file");
        file.write(
            QByteArray::number(pid) + '\n' + program.toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8() + '\n');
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
