// Two starts of the window program for one user: the second hands its texts
// to the first and ends; a store held by a process that does not answer is
// refused with a message. The socket lies where only its user can make it,
// and each end talks only to a peer of its own user.
#include "store/StoreConnection.h"
#include "widgets/mainwindow/InstanceSocketPlace.h"
#include "widgets/mainwindow/SingleInstance.h"

#include <QDir>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>

#include <sys/stat.h>
#include <unistd.h>

#include "TestSupport.h"

using namespace tallymere;

using Folder = InstanceSocketPlace::Folder;
Q_DECLARE_METATYPE(tallymere::InstanceSocketPlace::Folder)

namespace
{
constexpr uint kOtherUser = 65534;

// The socket of the store's window as this process finds it.
QString socketFor(const QString &storePath)
{
    QDir().mkpath(QFileInfo(storePath).absolutePath());
    const Result<QString> name = InstanceSocketPlace::serverName(InstanceSocketPlace::currentEnvironment(storePath));
    return name.ok() ? name.value() : QString();
}

// Runs the hostile peer as another user.
void startAsOtherUser(QProcess &process, const QStringList &arguments)
{
    process.setProgram(QStandardPaths::findExecutable(QStringLiteral("setpriv")));
    process.setArguments(
        QStringList { QStringLiteral("--reuid=%1").arg(kOtherUser), QStringLiteral("--regid=%1").arg(kOtherUser),
            QStringLiteral("--clear-groups"), QStringLiteral(TALLYMERE_PEER) }
        + arguments);
    process.start();
}
} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;

    QString storePath(const QString &dataHome = QString()) const
    {
        return (dataHome.isEmpty() ? m_home.path() : dataHome) + QStringLiteral("/brackenfold.tallymere/database.db");
    }

    void startWindow(QProcess &process, const QStringList &arguments, int quitAfterMs,
        const QString &dataHome = QString(), const QString &tempFolder = QString())
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome.isEmpty() ? m_home.path() : dataHome);
        if (!tempFolder.isEmpty()) {
            environment.insert(QStringLiteral("TMPDIR"), tempFolder);
            environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        }
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("TALLYMERE_QUIT_AFTER_MS"), QString::number(quitAfterMs));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(m_home.path());
        process.start(QStringLiteral(TALLYMERE_APP), arguments);
        QVERIFY(process.waitForStarted());
    }

    // The paths registered in the store of the window (read while it runs).
    QStringList registered(const QString &dataHome = QString()) const
    {
        auto store = StoreConnection::open(storePath(dataHome));
        if (!store.ok())
            return {};
        const Result<Rows> rows = store.value()->rows(QStringLiteral("SELECT file_path FROM file_ids"));
        QStringList paths;
        if (rows.ok())
            for (const Row &row : rows.value())
                paths << row.value(QStringLiteral("file_path")).toString();
        return paths;
    }

    static void skipWithoutSecondUser()
    {
        if (::geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
            QSKIP("a process of a second user id needs root and setpriv");
    }

    // A folder every user may create files in, as the temporary folder is.
    QString sharedFolder(const QString &name) const
    {
        const QString path = m_home.filePath(name);
        QDir().mkpath(path);
        QFile::setPermissions(m_home.path(), QFileDevice::Permissions(0x7755));
        ::chmod(QFile::encodeName(path).constData(), 01777);
        return path;
    }

private Q_SLOTS:
    // The runtime folder comes first, then a folder of the user's own in the
    // temporary folder, then the store's folder; none on Windows, and none
    // whose socket path would not fit a socket address.
    void candidateFolders_data()
    {
        QTest::addColumn<int>("platform");
        QTest::addColumn<QString>("runtime");
        QTest::addColumn<QString>("temp");
        QTest::addColumn<QString>("store");
        QTest::addColumn<QList<Folder>>("folders");
        const QString store = QStringLiteral("/home/ann/.local/share/brackenfold.tallymere/database.db");
        const Folder storeFolder { QStringLiteral("/home/ann/.local/share/brackenfold.tallymere"), false };
        const int onLinux = int(Platform::Linux);
        QTest::newRow("runtime folder") << onLinux << QStringLiteral("/run/user/1000") << QStringLiteral("/tmp")
                                        << store
                                        << QList<Folder> { { QStringLiteral("/run/user/1000"), false },
                                               { QStringLiteral("/tmp/tallymere-1000"), true }, storeFolder };
        QTest::newRow("no runtime folder")
            << onLinux << QString() << QStringLiteral("/var/tmp/") << store
            << QList<Folder> { { QStringLiteral("/var/tmp/tallymere-1000"), true }, storeFolder };
        QTest::newRow("relative runtime folder")
            << onLinux << QStringLiteral("run/user") << QStringLiteral("/tmp") << store
            << QList<Folder> { { QStringLiteral("/tmp/tallymere-1000"), true }, storeFolder };
        // The socket path is the folder, a slash and a 34-character name.
        const QString longest = QLatin1Char('/') + QString(71, QLatin1Char('r'));
        QTest::newRow("107 bytes fit on Linux")
            << onLinux << longest << QStringLiteral("/tmp") << store
            << QList<Folder> { { longest, false }, { QStringLiteral("/tmp/tallymere-1000"), true }, storeFolder };
        QTest::newRow("but not on macOS")
            << int(Platform::MacOS) << longest << QStringLiteral("/tmp") << store
            << QList<Folder> { { QStringLiteral("/tmp/tallymere-1000"), true }, storeFolder };
        QTest::newRow("no folder fits") << onLinux << longest + QLatin1Char('r') << longest + QLatin1Char('r')
                                        << longest + QStringLiteral("r/database.db") << QList<Folder>();
        QTest::newRow("windows") << int(Platform::Windows) << QString() << QStringLiteral("C:/Temp") << store
                                 << QList<Folder>();
    }
    void candidateFolders()
    {
        QFETCH(int, platform);
        QFETCH(QString, runtime);
        QFETCH(QString, temp);
        QFETCH(QString, store);
        QFETCH(QList<Folder>, folders);
        const InstanceSocketPlace::Environment environment { Platform(platform), runtime, temp, store, 1000 };
        const QList<Folder> found = InstanceSocketPlace::candidateFolders(environment);
        QCOMPARE(found.size(), folders.size());
        for (qsizetype i = 0; i < found.size(); ++i) {
            QCOMPARE(found.at(i).path, folders.at(i).path);
            QCOMPARE(found.at(i).create, folders.at(i).create);
        }
        if (Platform(platform) == Platform::Windows)
            QCOMPARE(InstanceSocketPlace::serverName(environment).value(), InstanceSocketPlace::socketName(store));
    }

    // One name per store, whatever spelling of its folder the start was given.
    void socketNameFollowsTheStore()
    {
        const QString real = m_home.filePath(QStringLiteral("real"));
        QVERIFY(QDir().mkpath(real));
        const QString link = m_home.filePath(QStringLiteral("link"));
        QVERIFY(QFile::link(real, link));
        const auto name = [](const QString &store) {
            return InstanceSocketPlace::socketName(InstanceSocketPlace::currentEnvironment(store).storePath);
        };
        QCOMPARE(name(link + QStringLiteral("/database.db")), name(real + QStringLiteral("/database.db")));
        QCOMPARE(name(real + QStringLiteral("/../real/database.db")), name(real + QStringLiteral("/database.db")));
        QVERIFY(name(real + QStringLiteral("/database.db")) != name(m_home.filePath(QStringLiteral("database.db"))));
    }

    // A folder is used only when it is a real folder of the user's own that
    // nobody else may write to; a missing one is made user only when asked.
    void claimFolder_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("create");
        QTest::addColumn<QString>("error"); // empty when the folder is claimed
        QTest::newRow("own folder") << QStringLiteral("0700") << false << QString();
        QTest::newRow("readable by all") << QStringLiteral("0755") << false << QString();
        QTest::newRow("made when missing") << QStringLiteral("missing") << true << QString();
        QTest::newRow("missing") << QStringLiteral("missing") << false << QStringLiteral("cannot be read");
        QTest::newRow("group may write") << QStringLiteral("0770") << false << QStringLiteral("may be written");
        QTest::newRow("all may write") << QStringLiteral("1777") << true << QStringLiteral("may be written");
        QTest::newRow("a file") << QStringLiteral("file") << true << QStringLiteral("is not a folder");
        QTest::newRow("a link to an own folder") << QStringLiteral("link") << true << QStringLiteral("is not a folder");
        QTest::newRow("another user's") << QStringLiteral("other") << true << QStringLiteral("another user");
    }
    void claimFolder()
    {
        QFETCH(QString, kind);
        QFETCH(bool, create);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("sockets"));
        const QByteArray encoded = QFile::encodeName(path);
        if (kind == QLatin1String("file")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (kind == QLatin1String("link")) {
            QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("own"))));
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("own")), path));
        } else if (kind == QLatin1String("other")) {
            if (::geteuid() != 0)
                QSKIP("giving a folder to another user needs root");
            QVERIFY(QDir().mkpath(path));
            QCOMPARE(::chown(encoded.constData(), kOtherUser, kOtherUser), 0);
        } else if (kind != QLatin1String("missing")) {
            QVERIFY(QDir().mkpath(path));
            QCOMPARE(::chmod(encoded.constData(), mode_t(kind.toUInt(nullptr, 8))), 0);
        }
        const Status claimed = InstanceSocketPlace::claimFolder({ path, create }, uint(::geteuid()));
        if (error.isEmpty()) {
            QVERIFY2(claimed.ok(), qPrintable(claimed.error()));
            struct stat info {
            };
            QCOMPARE(::lstat(encoded.constData(), &info), 0);
            QVERIFY(S_ISDIR(info.st_mode));
            if (kind == QLatin1String("missing"))
                QCOMPARE(info.st_mode & 07777, mode_t(0700));
        } else {
            QVERIFY(!claimed.ok());
            QVERIFY2(claimed.error().contains(error), qPrintable(claimed.error()));
        }
    }

    // Arguments go over the socket whole, with the working folder, and the
    // sender hears that they were taken; arguments longer than a hand-over
    // may carry are not sent at all.
    void handsArgumentsOver()
    {
        SingleInstance receiver;
        const QString name = socketFor(m_home.filePath(QStringLiteral("in-process/database.db")));
        QVERIFY(!name.isEmpty());
        QVERIFY(receiver.listen(name).isEmpty());
        QSignalSpy received(&receiver, &SingleInstance::argumentsReceived);
        const QStringList arguments { QStringLiteral("a b.txt"), QString(5000, QLatin1Char('x')), QString() };
        // Two bytes a character: just over what a hand-over may carry.
        const QStringList tooMany(int(SingleInstance::kMaxMessage / 2000) + 1, QString(1000, QLatin1Char('y')));
        // The sender waits for the answer: it runs on a thread of its own.
        std::atomic<SingleInstance::HandOver> taken = SingleInstance::HandOver::NoWindow;
        std::atomic<SingleInstance::HandOver> refused = SingleInstance::HandOver::NoWindow;
        QThread *sender = QThread::create([&] {
            taken = SingleInstance::handOver(name, QStringLiteral("/work"), arguments);
            refused = SingleInstance::handOver(name, QStringLiteral("/work"), tooMany);
        });
        sender->start();
        QTRY_COMPARE(received.size(), 1);
        QVERIFY(sender->wait(10000));
        delete sender;
        QCOMPARE(taken.load(), SingleInstance::HandOver::Taken);
        QCOMPARE(refused.load(), SingleInstance::HandOver::TooLong);
        QTest::qWait(100);
        QCOMPARE(received.size(), 1);
        QCOMPARE(received.first().at(0).toString(), QStringLiteral("/work"));
        QCOMPARE(received.first().at(1).toStringList(), arguments);
        QCOMPARE(
            SingleInstance::handOver(m_home.filePath(QStringLiteral("nobody-listens")), QStringLiteral("/"), {}, 200),
            SingleInstance::HandOver::NoWindow);
    }

    // A second start gives its text to the first window, which shows it, and
    // ends at once; a start that reaches the support folder through a
    // symbolic link finds the same window.
    void secondStartJoinsTheFirstWindow_data()
    {
        QTest::addColumn<bool>("throughLink");
        QTest::newRow("same folder") << false;
        QTest::newRow("through a symbolic link") << true;
    }
    void secondStartJoinsTheFirstWindow()
    {
        QFETCH(bool, throughLink);
        const QString home = m_home.filePath(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(QDir().mkpath(home));
        const QString linked = home + QStringLiteral("-link");
        if (throughLink)
            QVERIFY(QFile::link(home, linked));
        const QString first = TestSupport::writeFile(m_home.path(), QStringLiteral("first.txt"), "The cat sat.\n");
        const QString second = TestSupport::writeFile(m_home.path(), QStringLiteral("second.txt"), "A dog sat.\n");
        QProcess window;
        startWindow(window, { first }, 60000, home);
        QTRY_VERIFY_WITH_TIMEOUT(registered(home).contains(first), 60000);

        QProcess later;
        startWindow(later, { QStringLiteral("second.txt") }, 60000, throughLink ? linked : home);
        QVERIFY(later.waitForFinished(30000));
        QCOMPARE(later.exitStatus(), QProcess::NormalExit);
        QVERIFY2(later.exitCode() == 0, later.readAllStandardError().constData());
        QTRY_VERIFY_WITH_TIMEOUT(registered(home).contains(second), 30000);
        QCOMPARE(window.state(), QProcess::Running);
        window.kill();
        window.waitForFinished();
    }

    // Another user who listens first wherever the name can be worked out
    // (the shared temporary folder, or a folder of the victim's name made
    // there first) hears nothing: the start opens its own window and listens
    // in a folder of its own user. A socket of another user that is reached
    // anyway is given nothing.
    void anotherUsersSocketIsNeverUsed()
    {
        skipWithoutSecondUser();
        const QString temp = sharedFolder(QStringLiteral("shared-tmp"));
        const QString home = m_home.filePath(QStringLiteral("victim"));
        const QString store = storePath(home);
        QVERIFY(QDir().mkpath(QFileInfo(store).absolutePath()));
        const QString name = InstanceSocketPlace::socketName(InstanceSocketPlace::currentEnvironment(store).storePath);
        const QString squatted = temp + QStringLiteral("/tallymere-%1/").arg(::geteuid()) + name;
        const QString reached = sharedFolder(QStringLiteral("open")) + QStringLiteral("/socket");
        QProcess spy;
        startAsOtherUser(spy,
            { QStringLiteral("listen"), QStringLiteral("20000"), temp + QLatin1Char('/') + name, squatted, reached });
        QVERIFY(spy.waitForReadyRead(30000));
        QVERIFY2(spy.readLine().startsWith("ready"), spy.readAllStandardError().constData());

        const QString text = TestSupport::writeFile(m_home.path(), QStringLiteral("secret-name.txt"), "A cat.\n");
        QProcess victim;
        startWindow(victim, { text }, 60000, home, temp);
        QTRY_VERIFY_WITH_TIMEOUT(registered(home).contains(text), 60000);
        QCOMPARE(victim.state(), QProcess::Running);
        QCOMPARE(SingleInstance::handOver(reached, m_home.path(), { text }, 2000), SingleInstance::HandOver::NoWindow);
        victim.kill();
        victim.waitForFinished();

        QVERIFY(spy.waitForFinished(60000));
        const QByteArray heard = spy.readAllStandardOutput().trimmed();
        QVERIFY2(heard.endsWith(" bytes 0"), heard.constData());
    }

    // A connection from another user's process is dropped unheard, even when
    // the socket file lets it through.
    void anotherUsersHandOverIsRefused()
    {
        skipWithoutSecondUser();
        const QString path = sharedFolder(QStringLiteral("reachable")) + QStringLiteral("/socket");
        SingleInstance receiver;
        QVERIFY(receiver.listen(path).isEmpty());
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0777), 0);
        QSignalSpy received(&receiver, &SingleInstance::argumentsReceived);
        QProcess other;
        startAsOtherUser(other, { QStringLiteral("send"), path });
        QTRY_COMPARE_WITH_TIMEOUT(other.state(), QProcess::NotRunning, 30000);
        QVERIFY2(other.exitCode() == 3, other.readAllStandardError().constData());
        QTest::qWait(100);
        QCOMPARE(received.size(), 0);
    }

    // Connections that announce more than a hand-over may carry are closed at
    // once, however many come, and give the window nothing.
    void oversizedHandOversAreDropped()
    {
        SingleInstance receiver;
        const QString name = socketFor(m_home.filePath(QStringLiteral("flooded/database.db")));
        QVERIFY(receiver.listen(name).isEmpty());
        QSignalSpy received(&receiver, &SingleInstance::argumentsReceived);
        QProcess flood;
        flood.start(QStringLiteral(TALLYMERE_PEER),
            { QStringLiteral("flood"), name, QStringLiteral("40"), QString::number(16 * 1024 * 1024) });
        QVERIFY(flood.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(flood.state(), QProcess::NotRunning, 60000);
        QCOMPARE(flood.readAllStandardOutput().trimmed(), QByteArray("dropped 40"));
        QCOMPARE(received.size(), 0);
    }

    // A start whose paths are more than a hand-over may carry says so and
    // ends; the window hears nothing.
    void tooManyPathsForTheWindowAreRefused()
    {
        const QString home = m_home.filePath(QStringLiteral("crowded"));
        SingleInstance receiver;
        QVERIFY(receiver.listen(socketFor(storePath(home))).isEmpty());
        QSignalSpy received(&receiver, &SingleInstance::argumentsReceived);
        QProcess later;
        startWindow(later, QStringList(6, QString(100000, QLatin1Char('p'))), 100, home);
        // The window answers from this event loop while the program waits.
        QTRY_COMPARE_WITH_TIMEOUT(later.state(), QProcess::NotRunning, 60000);
        QCOMPARE(later.exitCode(), 1);
        const QString error = QString::fromLocal8Bit(later.readAllStandardError());
        QVERIFY2(
            error.contains(QStringLiteral("cannot be handed this many paths (more than 1 MiB)")), qPrintable(error));
        QCOMPARE(received.size(), 0);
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
