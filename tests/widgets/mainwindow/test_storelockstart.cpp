// What a starting window does when its store cannot be locked: a lock that
// names another computer is shown and taken over only when the user agrees;
// a support folder the user cannot write is named with the cause first.
#include "store/StoreLock.h"
#include "widgets/mainwindow/StoreLockPrompt.h"
#include "widgets/shared/Dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"

using namespace tallymere;

// Tests of what happens at start-up when the store's lock is refused. The first two drive
// StoreLock and StoreLockPrompt directly; the last starts the built window program as a separate
// process.
class TestStoreLockStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test. Dialogs answer for themselves instead of waiting for a person, and
    // the recorded requests are emptied, so each test counts only its own questions.
    void init()
    {
        Dialogs::setAnswerMode(true);
        Dialogs::clearRequests();
    }

    void lockOfAnotherComputerIsTakenOverOnlyWhenTheUserAgrees()
    {
        QTemporaryDir dir;
        const QString store = dir.filePath(QStringLiteral("database.db"));
        // A lock file written by hand, so no live process holds it. Its three lines become the
        // process number, program and computer that the question quotes back.
        TestSupport::writeFile(dir.path(), QStringLiteral("database.db.lock"), "4242\ntallymere\nfar-away\n");
        StoreLock lock;
        const Status refused = lock.tryLock(store);
        QVERIFY(!refused.ok());
        // A holder on another computer is not expected to let go by itself, unlike the holder in
        // lockOfThisComputerIsNotOffered.
        QVERIFY(!StoreLockPrompt::mayFreeSoon(lock));

        // The answer must be queued before offerTakeOver asks. No leaves the lock untaken, and the
        // only recorded request is the question itself.
        MessageBox::setNextAnswer(QMessageBox::No);
        const Status declined = StoreLockPrompt::offerTakeOver(nullptr, lock, store, refused);
        QVERIFY(!declined.ok());
        QVERIFY(!lock.isLocked());
        QCOMPARE(Dialogs::requests().size(), 1);
        const Dialogs::Request asked = Dialogs::requests().constFirst();
        QCOMPARE(asked.kind, QStringLiteral("question"));
        QVERIFY2(
            asked.text.contains(QStringLiteral("locked by process 4242 (tallymere) on the computer far-away since ")),
            qPrintable(asked.text));
        QVERIFY2(asked.text.contains(QStringLiteral("Take the store over?")), qPrintable(asked.text));
        // The start failure names the cause, another computer, before it describes the store.
        const QString failure = StoreLockPrompt::startFailure(lock, declined);
        QVERIFY2(failure.startsWith(QStringLiteral("Tallymere cannot start: its store is locked on another computer.\n"
                                                   "The store ")),
            qPrintable(failure));

        // The same refusal is offered again, now answered Yes. The stale lock is replaced by one
        // of this process, which the lock file's own process number confirms.
        MessageBox::setNextAnswer(QMessageBox::Yes);
        const Status taken = StoreLockPrompt::offerTakeOver(nullptr, lock, store, refused);
        QVERIFY2(taken.ok(), qPrintable(taken.error()));
        QVERIFY(lock.isLocked());
        qint64 pid = 0;
        QString host, program;
        QVERIFY(QLockFile(store + QStringLiteral(".lock")).getLockInfo(&pid, &host, &program));
        QCOMPARE(pid, QCoreApplication::applicationPid());
    }

    // A refusal by a holder of this computer is never offered for taking over.
    void lockOfThisComputerIsNotOffered()
    {
        QTemporaryDir dir;
        const QString store = dir.filePath(QStringLiteral("database.db"));
        StoreLock held;
        // A second StoreLock in this same process is refused while held keeps the lock, so the
        // refusal comes from this computer.
        QVERIFY(held.tryLock(store).ok());
        StoreLock lock;
        const Status refused = lock.tryLock(store);
        QVERIFY(StoreLockPrompt::mayFreeSoon(lock));
        // Here no question is put, and the existing holder still has its lock afterwards.
        QVERIFY(!StoreLockPrompt::offerTakeOver(nullptr, lock, store, refused).ok());
        QVERIFY(Dialogs::requests().isEmpty());
        QVERIFY(held.isLocked());
    }

    // The real window program, run as another user (the tests run as root,
    // whom no folder refuses), in a support folder it cannot write.
    void readOnlySupportFolderSaysPermissionDeniedFirst()
    {
        QTemporaryDir home;
        const QString support = home.filePath(QStringLiteral("brackenfold.tallymere"));
        QVERIFY(QDir().mkpath(support));
        // The owner keeps every right. Others may read and enter but not write, so the other user
        // the program runs as cannot create a lock file in either folder.
        const auto readOnly
            = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
        QVERIFY(QFile::setPermissions(home.path(), readOnly));
        QVERIFY(QFile::setPermissions(support, readOnly));
        QProcess window;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Points the program's data folder at the temporary home, where the support folder made
        // above is found.
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("TALLYMERE_QUIT_AFTER_MS"), QStringLiteral("100"));
        window.setProcessEnvironment(environment);
        window.setWorkingDirectory(home.path());
        // setpriv runs the program under another user and group id with no supplementary groups.
        window.start(QStringLiteral("setpriv"),
            { QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
                QStringLiteral("--"), QStringLiteral(TALLYMERE_APP) });
        // If setpriv cannot start, or reports its own error instead of running the program, the
        // test is skipped rather than failed.
        if (!window.waitForStarted())
            QSKIP("setpriv is not available: no second user to run as");
        QVERIFY(window.waitForFinished(60000));
        const QString error = QString::fromLocal8Bit(window.readAllStandardError());
        if (error.startsWith(QStringLiteral("setpriv")))
            QSKIP(qPrintable(QStringLiteral("cannot run as another user here: ") + error));
        QCOMPARE(window.exitCode(), 1);
        QVERIFY2(
            error.contains(
                QStringLiteral("tallymere: Permission denied: the store %1/database.db cannot be locked").arg(support)),
            qPrintable(error));
        // The message must not blame another process, so a write refusal is not reported as a lock
        // held elsewhere.
        QVERIFY2(!error.contains(QStringLiteral("another process")), qPrintable(error));
    }
};

QTEST_MAIN(TestStoreLockStart)
#include "test_storelockstart.moc"
