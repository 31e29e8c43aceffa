// Two starts of the window program for one user: the second hands its texts
// to the first and ends; a store held by a process that does not answer is
// refused with a message.
#include "mainwindow/SingleInstance.h"
#include "store/StoreConnection.h"

#include <QDir>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>

#include "TestSupport.h"

using namespace tallymere;

class TestSingleInstance : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;

    QString storePath() const { return m_home.filePath(QStringLiteral("brackenfold.tallymere/database.db")); }

    void startWindow(QProcess &process, const QStringList &arguments, int quitAfterMs)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("TALLYMERE_QUIT_AFTER_MS"), QString::number(quitAfterMs));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(m_home.path());
        process.start(QStringLiteral(TALLYMERE_APP), arguments);
        QVERIFY(process.waitForStarted());
    }

    // The paths registered in the store of the window (read while it runs).
    QStringList registered() const
    {
        auto store = StoreConnection::open(storePath());
        if (!store.ok())
            return {};
        const Result<Rows> rows = store.value()->rows(QStringLiteral("SELECT file_path FROM file_ids"));
        QStringList paths;
        if (rows.ok())
            for (const Row &row : rows.value())
                paths << row.value(QStringLiteral("file_path")).toString();
        return paths;
    }

private Q_SLOTS:
    // The name is one per store folder, and the same at every start.
    void serverNameFollowsTheStore()
    {
        QCOMPARE(SingleInstance::serverName(QStringLiteral("/a/b/database.db")),
            SingleInstance::serverName(QStringLiteral("/a/b/../b/database.db")));
        QVERIFY(SingleInstance::serverName(QStringLiteral("/a/b/database.db"))
            != SingleInstance::serverName(QStringLiteral("/a/c/database.db")));
    }

    // Arguments go over the socket whole, with the working folder, and the
    // sender hears that they were taken.
    void handsArgumentsOver()
    {
        SingleInstance receiver;
        const QString name = SingleInstance::serverName(m_home.filePath(QStringLiteral("in-process.db")));
        QVERIFY(receiver.listen(name).isEmpty());
        QSignalSpy received(&receiver, &SingleInstance::argumentsReceived);
        const QStringList arguments { QStringLiteral("a b.txt"), QString(5000, QLatin1Char('x')), QString() };
        // The sender waits for the answer: it runs on a thread of its own.
        std::atomic<bool> taken = false;
        QThread *sender
            = QThread::create([&] { taken = SingleInstance::handOver(name, QStringLiteral("/work"), arguments); });
        sender->start();
        QTRY_COMPARE(received.size(), 1);
        QVERIFY(sender->wait(10000));
        delete sender;
        QVERIFY(taken);
        QCOMPARE(received.first().at(0).toString(), QStringLiteral("/work"));
        QCOMPARE(received.first().at(1).toStringList(), arguments);
        QVERIFY(!SingleInstance::handOver(
            SingleInstance::serverName(QStringLiteral("/nobody/listens")), QStringLiteral("/"), {}, 200));
    }

    // A second start gives its text to the first window, which shows it, and ends at once.
    void secondStartJoinsTheFirstWindow()
    {
        const QString first = TestSupport::writeFile(m_home.path(), QStringLiteral("first.txt"), "The cat sat.\n");
        const QString second = TestSupport::writeFile(m_home.path(), QStringLiteral("second.txt"), "A dog sat.\n");
        QProcess window;
        startWindow(window, { first }, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(registered().contains(first), 60000);

        QProcess later;
        startWindow(later, { QStringLiteral("second.txt") }, 60000);
        QVERIFY(later.waitForFinished(30000));
        QCOMPARE(later.exitStatus(), QProcess::NormalExit);
        QCOMPARE(later.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(registered().contains(second), 30000);
        QCOMPARE(window.state(), QProcess::Running);
        window.kill();
        window.waitForFinished();
    }

    // A live process holds the store's lock and answers no hand-over: the
    // start is refused with a message that names it.
    void storeHeldByAnotherProcessIsRefused()
    {
        QVERIFY(QDir().mkpath(QFileInfo(storePath()).absolutePath()));
        QLockFile lock(storePath() + QStringLiteral(".lock"));
        QVERIFY(lock.tryLock(0));
        QProcess window;
        startWindow(window, {}, 100);
        QVERIFY(window.waitForFinished(60000));
        QCOMPARE(window.exitCode(), 1);
        const QString error = QString::fromLocal8Bit(window.readAllStandardError());
        QVERIFY2(error.contains(QStringLiteral("another process keeps its store")), qPrintable(error));
        QVERIFY(error.contains(QString::number(QCoreApplication::applicationPid())));
    }
};

QTEST_MAIN(TestSingleInstance)
#include "test_singleinstance.moc"
