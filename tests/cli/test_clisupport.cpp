/*
 * Tests the rules the CLI applies to inputs, outputs and stores. Some runs happen in process
 * through CliRun::run. Others start the binary at TALLYMERE_CLI_PATH, where a test needs separate
 * processes, signals, another user or a private mount. Most tests write under m_dir, a temporary
 * folder kept for the whole object, in a subfolder named after the test or its data tag so that
 * rows do not meet. init resets Settings before every test, so that settings changed by one
 * in-process run do not reach the next. POSIX calls (link, kill, SIGSTOP) and the tools setpriv
 * and unshare are used; a test is skipped where a tool cannot run.
 */
#include "CliCommand.h"
#include "CliRun.h"

#include "config/Settings.h"

#include <SQLiteCpp/Database.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "TestSupport.h"

#include <csignal>
#include <unistd.h>

using namespace tallymere;
using CliRun::run;

// What every command shares about its inputs and outputs: an output never
// overwrites an input, a set of outputs is replaced whole, texts given twice
// are counted once, the ignore list is checked, and a store is another
// program's file or in use by another run is refused.
class TestCliSupport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // write creates the file below m_dir and returns its full path, while path only builds that
    // path.
    QString write(const QString &name, const QByteArray &bytes)
    {
        return TestSupport::writeFile(m_dir.path(), name, bytes);
    }
    QString path(const QString &name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    // Qt Test calls init before each test function and before each of its data rows.
    void init() { Settings::reset_to_defaults(); }

    void outputOverAnInputIsRefused_data()
    {
        QTest::addColumn<QStringList>("arguments"); // %L: the level list, %T: the text, %D: the list's folder
        QTest::addColumn<QString>("input"); // the file that must stay as it was
        QTest::newRow("validate --out over a list")
            << TestSupport::texts({ "validate", "--list", "%L", "--out", "%L" }) << QStringLiteral("%L");
        // hard.txt is made in the test as a hard link to list.txt, so it is a different path to
        // the same file.
        QTest::newRow("validate --out over a hard link to a list")
            << TestSupport::texts({ "validate", "--list", "%L", "--out", "%D/hard.txt" }) << QStringLiteral("%L");
        QTest::newRow("goals --out over a list")
            << TestSupport::texts({ "goals", "--list", "%L", "--known", "1", "--out", "%L", "%T" })
            << QStringLiteral("%L");
        QTest::newRow("goals --curve over a text")
            << TestSupport::texts({ "goals", "--list", "%L", "--known", "1", "--curve", "%T", "%T" })
            << QStringLiteral("%T");
        QTest::newRow("export-lists --out into its own list's folder")
            << TestSupport::texts({ "export-lists", "--list", "%L", "--format", "rows", "--out", "%D/." })
            << QStringLiteral("%L");
        // link.txt is a symbolic link to t.txt, so the refusal has to look through the link.
        QTest::newRow("stats --xlsx over a text through a symbolic link")
            << TestSupport::texts({ "stats", "--list", "%L", "--xlsx", "%D/link.txt", "%T" }) << QStringLiteral("%T");
        // The store here is the file stats_types.tsv inside the output folder, which makes it a
        // name that --out would write.
        QTest::newRow("stats --out over its store")
            << TestSupport::texts({ "stats", "--list", "%L", "--store", "%D/stats_types.tsv", "--out", "%D", "%T" })
            << QStringLiteral("%D/stats_types.tsv");
    }

    void outputOverAnInputIsRefused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, input);
        // Spaces in the tag become underscores, and each row works in its own folder.
        const QString folder
            = path(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')));
        // A list in its own exported layout, so that export-lists would write it over itself.
        const QString list = TestSupport::writeFile(folder, QStringLiteral("list.txt"), "go\tgoes\n");
        const QString text = TestSupport::writeFile(folder, QStringLiteral("t.txt"), "it goes\n");
        TestSupport::writeFile(folder, QStringLiteral("stats_types.tsv"), "");
        // The POSIX link call makes the hard link and returns 0 on success. The folder is new for
        // each row, so the name hard.txt is always free.
        QVERIFY(::link(QFile::encodeName(list).constData(),
                    QFile::encodeName(folder + QStringLiteral("/hard.txt")).constData())
            == 0);
        QVERIFY(QFile::link(text, folder + QStringLiteral("/link.txt")));
        // %L, %T and %D are replaced in that order. %D also serves as a prefix, so "%D/hard.txt"
        // becomes the row's folder followed by "/hard.txt".
        const auto expand = [&](QString value) {
            return value.replace(QStringLiteral("%L"), list)
                .replace(QStringLiteral("%T"), text)
                .replace(QStringLiteral("%D"), folder);
        };
        for (QString &argument : arguments)
            argument = expand(argument);
        const QString kept = expand(input);
        // The input's bytes are read before the run, so the comparison afterwards shows the file
        // unchanged byte for byte.
        const QByteArray before = TestSupport::readFile(kept);

        QString out, err;
        QCOMPARE(run(arguments, &out, &err), int(ExitFailure));
        QVERIFY2(err.contains(QStringLiteral(": refused to write '")), qPrintable(err));
        QVERIFY2(err.contains(QStringLiteral("'; nothing was written")), qPrintable(err));
        QCOMPARE(TestSupport::readFile(kept), before);
    }

    void ignoreListThatCannotBeUsed_data()
    {
        QTest::addColumn<QString>("ignoreList");
        QTest::addColumn<QString>("message");
        // The missing row's message is empty, so only the text up to the path and its newline is
        // checked, and any wording may follow.
        QTest::newRow("missing") << QStringLiteral("missing.txt") << QString();
        QTest::newRow("csv") << QStringLiteral("words.csv")
                             << QStringLiteral("An ignore list must be a .txt, .docx or .pdf file.");
        QTest::newRow("folder") << QStringLiteral("folder") << QStringLiteral("It is a folder, not a file.");
        // A folder named like a .txt file passes the extension check but must still be reported as
        // a folder.
        QTest::newRow("folder named .txt") << QStringLiteral("folder.txt") << QStringLiteral("It is a folder");
    }

    // Reported as an unreadable list, and the run ends with status 1 after
    // the rest is done.
    void ignoreListThatCannotBeUsed()
    {
        QFETCH(QString, ignoreList);
        QFETCH(QString, message);
        // All three candidates are written for every row, though each row uses only one, so every
        // row sees the same tree.
        write(QStringLiteral("ign/words.csv"), "the\n");
        write(QStringLiteral("ign/folder/x.txt"), "the\n");
        write(QStringLiteral("ign/folder.txt/x.txt"), "the\n");
        const QString text = write(QStringLiteral("ign/t.txt"), "the dog\n");
        const QString ignore = path(QStringLiteral("ign/") + ignoreList);
        QString out, err;
        QCOMPARE(run({ QStringLiteral("stats"), QStringLiteral("--ignore-list"), ignore, text }, &out, &err),
            int(ExitFailure));
        QVERIFY2(err.startsWith(QStringLiteral("Warning: The following ignore list file could not be read.\nSee the "
                                               "error report below.\n")
                     + ignore + QLatin1Char('\n') + message),
            qPrintable(err));
        // Standard output still begins with the stats header, which shows that the run produced
        // its results even though it ends with status 1.
        QVERIFY(out.startsWith(QStringLiteral("row_id\tlist_name")));
    }

    // One text spelled five ways (and a symbolic link to it) is counted once,
    // as the first spelling.
    void textGivenTwiceIsCountedOnce()
    {
        // a.txt sits in same/t, and link.txt in same points to its absolute path.
        const QString text = write(QStringLiteral("same/t/a.txt"), "the dog and the cat\n");
        QVERIFY(QFile::link(text, path(QStringLiteral("same/link.txt"))));
        const QString old = QDir::currentPath();
        // The current folder changes so that the relative spellings resolve. It is restored before
        // any check, because a failing QCOMPARE returns at once and would otherwise leave the
        // whole test process in same/.
        QVERIFY(QDir::setCurrent(path(QStringLiteral("same"))));
        QString once, onceErr, merged, err;
        const int onceStatus = run({ QStringLiteral("stats"), QStringLiteral("t/a.txt") }, &once, &onceErr);
        const int status = run({ QStringLiteral("stats"), QStringLiteral("t/a.txt"), QStringLiteral("./t/a.txt"),
                                   QStringLiteral("t//a.txt"), text, QStringLiteral("link.txt") },
            &merged, &err);
        const QString folder = path(QStringLiteral("same/out"));
        QString tableOut, tableErr;
        const int tableStatus
            = run({ QStringLiteral("stats"), QStringLiteral("--out"), folder, text, QStringLiteral("t/a.txt") },
                &tableOut, &tableErr);
        QDir::setCurrent(old);
        QCOMPARE(onceStatus, int(ExitOk));
        QCOMPARE(status, int(ExitOk));
        // The run with repeated texts prints exactly what the run with one text printed, so the
        // repeats add nothing to the counts.
        QCOMPARE(merged, once);
        QVERIFY2(err.contains(QStringLiteral("'./t/a.txt' is the text 't/a.txt' given before; it is counted once")),
            qPrintable(err));
        QVERIFY(err.contains(QStringLiteral("'link.txt' is the text 't/a.txt' given before")));
        QCOMPARE(tableStatus, int(ExitOk));
        // Two spellings were given with --out, yet the table holds a single text row among its
        // four lines.
        QCOMPARE(TestSupport::readFile(folder + QStringLiteral("/stats_input_files.tsv")).count('\n'),
            4); // header, a, TOTAL, end
    }

    // A table that cannot be put in place leaves every file of the set as it was.
    void outputSetReplacedWhole_data()
    {
        QTest::addColumn<QStringList>("arguments"); // %D: the output folder, %T: a text
        QTest::addColumn<QString>("blocked"); // a file name taken by a folder
        QTest::addColumn<QString>("old"); // a file of the set written before
        QTest::newRow("stats") << TestSupport::texts({ "stats", "--out", "%D", "%T" })
                               << QStringLiteral("stats_range.tsv") << QStringLiteral("stats_input_files.tsv");
        QTest::newRow("profile") << TestSupport::texts({ "profile", "--out", "%D", "%T" })
                                 << QStringLiteral("words.tsv") << QStringLiteral("tagged.html");
        // The lists are given in the order b.txt, then a.txt. A folder named b.txt blocks the
        // output folder, while a.txt holds content from an earlier run that must survive.
        QTest::newRow("export-lists") << TestSupport::texts(
            { "export-lists", "--list", "%D/../b.txt", "--list", "%D/../a.txt", "--format", "rows", "--out", "%D" })
                                      << QStringLiteral("b.txt") << QStringLiteral("a.txt");
    }

    void outputSetReplacedWhole()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, blocked);
        QFETCH(QString, old);
        // Each row works below its own base folder, for example set-stats.
        const QString base = path(QStringLiteral("set-") + QString::fromLatin1(QTest::currentDataTag()));
        const QString text = TestSupport::writeFile(base, QStringLiteral("t.txt"), "the dog\n");
        TestSupport::writeFile(base, QStringLiteral("a.txt"), "go\tgoes\n");
        TestSupport::writeFile(base, QStringLiteral("b.txt"), "dog\tdogs\n");
        const QString folder = base + QStringLiteral("/out");
        TestSupport::writeFile(folder, old, "old content\n");
        // Writing blocked/inside makes a folder under the file name the run needs, so that file
        // cannot be put in place.
        TestSupport::writeFile(folder, blocked + QStringLiteral("/inside"), "in the way\n");
        for (QString &argument : arguments)
            argument.replace(QStringLiteral("%D"), folder).replace(QStringLiteral("%T"), text);
        QString out, err;
        QCOMPARE(run(arguments, &out, &err), int(ExitFailure));
        QVERIFY2(err.contains(folder + QLatin1Char('/') + blocked), qPrintable(err));
        QCOMPARE(TestSupport::readFile(folder + QLatin1Char('/') + old), QByteArray("old content\n"));
        QStringList left { blocked, old };
        left.sort();
        // Hidden entries are listed too, so any temporary file left behind would fail the check.
        // Only the blocking folder and the old file may remain, sorted as QDir::Name sorts them.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name), left);
    }

    // A store that another program wrote keeps its tables and rows.
    void foreignStoreIsRefused()
    {
        const QString store = path(QStringLiteral("theirs.sqlite"));
        {
            // The scope closes the database before the run starts. WAL mode is set so that the
            // test can later confirm that the journal mode was left as it was.
            SQLite::Database db(QFile::encodeName(store).toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
            db.exec("PRAGMA journal_mode=WAL; CREATE TABLE profile (user TEXT); CREATE TABLE sessions (id);"
                    "INSERT INTO profile VALUES ('ada'), ('grace')");
        }
        const QString text = write(QStringLiteral("foreign/t.txt"), "the dog\n");
        QString out, err;
        QCOMPARE(
            run({ QStringLiteral("stats"), QStringLiteral("--store"), store, text }, &out, &err), int(ExitFailure));
        QVERIFY2(err.startsWith(QStringLiteral("tallymere-cli stats: cannot open the store '%1': The file %1 is not a "
                                               "store of this program: it is an SQLite database of another program, "
                                               "with the tables profile, sessions.")
                                    .arg(store)),
            qPrintable(err));
        QVERIFY(out.isEmpty());
        // SQLiteCpp opens read-only by default. Both rows and the WAL mode being still there shows
        // that the refused run changed nothing.
        SQLite::Database db(QFile::encodeName(store).toStdString());
        QCOMPARE(db.execAndGet("SELECT COUNT(*) FROM profile").getInt(), 2);
        QCOMPARE(QString::fromStdString(db.execAndGet("PRAGMA journal_mode").getString()), QStringLiteral("wal"));
    }

    // Run A holds its store from start to end: run B on the same store, under
    // the same name or another, started while A works, is refused at once,
    // and A's outputs hold A's text only.
    void secondRunOnOneStoreIsRefused_data()
    {
        QTest::addColumn<QString>("other"); // B's name of A's store
        QTest::addColumn<QString>("refusal"); // how B's message goes on after the store's name
        QTest::newRow("same name") << QStringLiteral("store.db")
                                   << QStringLiteral(" is in use by process %1 (tallymere-cli)");
        QTest::newRow("hard link") << QStringLiteral("hard.db")
                                   << QStringLiteral(" is in use by another process, which opened the same file under "
                                                     "another name");
        QTest::newRow("symbolic link") << QStringLiteral("link.db")
                                       << QStringLiteral(" is in use by process %1 (tallymere-cli)");
    }

    void secondRunOnOneStoreIsRefused()
    {
        QFETCH(QString, other);
        QFETCH(QString, refusal);
        const QString folder = QStringLiteral("lock-")
            + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
        QString words;
        // This loop writes 60000 "alpha betaN " words, with N from 0 to 499. The text is large
        // enough that A is still working when it is stopped.
        for (int i = 0; i < 60000; ++i)
            words += QStringLiteral("alpha beta%1 ").arg(i % 500);
        const QString textA = write(folder + QStringLiteral("/a.txt"), words.toUtf8());
        const QString textB = write(folder + QStringLiteral("/b.txt"), "bravo\n");
        // The store starts as an empty file. hard.db becomes a hard link to it, and link.db a
        // relative symbolic link that resolves inside the same folder.
        const QString store = write(folder + QStringLiteral("/store.db"), "");
        const QString otherName = path(folder + QLatin1Char('/') + other);
        QCOMPARE(::link(QFile::encodeName(store).constData(),
                     QFile::encodeName(path(folder + QStringLiteral("/hard.db"))).constData()),
            0);
        QVERIFY(QFile::link(QStringLiteral("store.db"), path(folder + QStringLiteral("/link.db"))));
        // The lock file sits beside the store, as store.db.lock.
        const QString lockFile = store + QStringLiteral(".lock");

        QProcess a;
        a.start(QStringLiteral(TALLYMERE_CLI_PATH),
            { QStringLiteral("stats"), QStringLiteral("--store"), store, QStringLiteral("--out"),
                path(folder + QStringLiteral("/outA")), textA });
        QVERIFY(a.waitForStarted());
        QElapsedTimer waited;
        waited.start();
        // The lock file is made, then its holder written into it, then the store file locked.
        while (QFileInfo(lockFile).size() == 0 && a.state() == QProcess::Running && waited.elapsed() < 60000)
            QThread::usleep(200);
        // The wait stops once the holder has been written, at A's end, or after 60 s. The extra
        // 200 ms gives A time for the step that follows, locking the store file.
        QThread::msleep(200);
        // A is stopped while it holds the lock, so that B surely meets it.
        QCOMPARE(::kill(pid_t(a.processId()), SIGSTOP), 0);
        // If A has already ended, its lock file is gone or empty, and B would not meet a lock.
        QVERIFY2(QFileInfo(lockFile).size() > 0, "run A ended before it was seen holding the store");

        QProcess b;
        b.start(QStringLiteral(TALLYMERE_CLI_PATH),
            { QStringLiteral("stats"), QStringLiteral("--store"), otherName, QStringLiteral("--out"),
                path(folder + QStringLiteral("/outB")), textB });
        const bool bEnded = b.waitForFinished(60000);
        ::kill(pid_t(a.processId()), SIGCONT);
        QVERIFY(bEnded);
        const QString bErr = QString::fromUtf8(b.readAllStandardError());
        QCOMPARE(b.exitCode(), int(ExitFailure));
        // %1 becomes A's process ID. The hard-link row expects wording without an ID, since that
        // store is reached under another name.
        QVERIFY2(bErr.startsWith(QStringLiteral("tallymere-cli stats: The store ") + otherName
                     + QString(refusal).replace(QStringLiteral("%1"), QString::number(a.processId()))),
            qPrintable(bErr));
        // B wrote nothing into outB; a folder that was never created also lists no files.
        QVERIFY(QDir(path(folder + QStringLiteral("/outB"))).entryList(QDir::Files).isEmpty());

        QVERIFY(a.waitForFinished(300000));
        QCOMPARE(a.exitCode(), int(ExitOk));
        const QByteArray files = TestSupport::readFile(path(folder + QStringLiteral("/outA/stats_input_files.tsv")));
        // A's input table has a row for a but none for b, so B's text never entered A's store.
        QVERIFY2(files.contains("\ta\t") && !files.contains("\tb\t"), files.constData());
        QVERIFY(!QFile::exists(lockFile));

        // Free again: B now runs.
        b.start(QStringLiteral(TALLYMERE_CLI_PATH),
            { QStringLiteral("stats"), QStringLiteral("--store"), otherName, textB });
        QVERIFY(b.waitForFinished(60000));
        QCOMPARE(b.exitCode(), int(ExitOk));
    }

    // A lock left on a shared folder by a crash on another computer names
    // its holder and since when, and is taken over with --break-lock only.
    void lockOfAnotherComputerIsBrokenOnRequest()
    {
        const QString text = write(QStringLiteral("break/t.txt"), "the cat\n");
        const QString store = path(QStringLiteral("break/store.db"));
        // The lock's lines are a process ID, a program name and a computer name. The refusal
        // reports them back as "process 4242 (tallymere) on the computer far-away", followed by
        // the time.
        write(QStringLiteral("break/store.db.lock"), "4242\ntallymere\nfar-away\n");
        QString out, err;
        QCOMPARE(
            run({ QStringLiteral("stats"), QStringLiteral("--store"), store, text }, &out, &err), int(ExitFailure));
        QVERIFY2(
            err.startsWith(QStringLiteral("tallymere-cli stats: The store %1 is locked by process 4242 (tallymere) "
                                          "on the computer far-away since ")
                               .arg(store)),
            qPrintable(err));
        QVERIFY2(err.endsWith(QStringLiteral(" To take it over, run again with --break-lock.\n")), qPrintable(err));
        QVERIFY(out.isEmpty());

        err.clear();
        // With --break-lock the run succeeds, prints results with no warning, and removes the lock
        // when it ends.
        QCOMPARE(
            run({ QStringLiteral("stats"), QStringLiteral("--store"), store, QStringLiteral("--break-lock"), text },
                &out, &err),
            int(ExitOk));
        QVERIFY2(err.isEmpty(), qPrintable(err));
        QVERIFY(!out.isEmpty());
        QVERIFY(!QFile::exists(store + QStringLiteral(".lock")));
    }

    // A run stopped by a signal removes its temporary store, and ends as the signal ends it.
    void stoppedRunRemovesItsTemporaryStore_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }

    void stoppedRunRemovesItsTemporaryStore()
    {
        QFETCH(int, signal);
        const QString folder = QStringLiteral("stop-") + QString::fromLatin1(QTest::currentDataTag());
        QString words;
        // The run gets 40 texts of 40000 words each, so it is still working when the signal
        // arrives.
        for (int i = 0; i < 40000; ++i)
            words += QStringLiteral("gamma delta%1 ").arg(i % 700);
        QStringList arguments { QStringLiteral("stats") };
        for (int i = 0; i < 40; ++i)
            arguments << write(folder + QStringLiteral("/texts/t%1.txt").arg(i), words.toUtf8());
        const QString temporary = path(folder + QStringLiteral("/tmp"));
        QVERIFY(QDir().mkpath(temporary));

        QProcess stopped;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // TMPDIR points the run's temporary store into temporary, so the folder can be checked for
        // leftovers afterwards.
        environment.insert(QStringLiteral("TMPDIR"), temporary);
        stopped.setProcessEnvironment(environment);
        stopped.start(QStringLiteral(TALLYMERE_CLI_PATH), arguments);
        QVERIFY(stopped.waitForStarted());
        // Stopped once its store holds texts.
        QElapsedTimer waited;
        waited.start();
        // storeSize looks for database.db in the first subfolder the run made in temporary. It is
        // 0 until that subfolder exists.
        const auto storeSize = [&] {
            const QStringList made = QDir(temporary).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
            return made.isEmpty()
                ? 0
                : QFileInfo(temporary + QLatin1Char('/') + made.first() + QStringLiteral("/database.db")).size();
        };
        // The wait stops once the store reaches 2000000 bytes, when the run ends, or after 120 s.
        while (storeSize() < 2000000 && stopped.state() == QProcess::Running && waited.elapsed() < 120000)
            QThread::msleep(20);
        QVERIFY2(stopped.state() == QProcess::Running, "the run ended before it was seen working");
        QCOMPARE(::kill(pid_t(stopped.processId()), signal), 0);
        QVERIFY(stopped.waitForFinished(60000));
        // CrashExit means QProcess saw the process end by a signal rather than return an exit
        // code.
        QCOMPARE(stopped.exitStatus(), QProcess::CrashExit);
        QCOMPARE(QDir(temporary).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    // A kept store whose run was killed on the way says so when it is opened
    // again; a run that ends marks it complete.
    void killedRunLeavesItsStoreMarkedIncomplete()
    {
        QString words;
        for (int i = 0; i < 60000; ++i)
            words += QStringLiteral("omega sigma%1 ").arg(i % 900);
        const QString big = write(QStringLiteral("kill/big.txt"), words.toUtf8());
        const QString small = write(QStringLiteral("kill/small.txt"), "the cat\n");
        const QString store = path(QStringLiteral("kill/store.db"));
        QString out, err;
        // The first run leaves a complete store holding the small text.
        QCOMPARE(run({ QStringLiteral("stats"), QStringLiteral("--store"), store, small }, &out, &err), int(ExitOk));

        QProcess killed;
        killed.start(
            QStringLiteral(TALLYMERE_CLI_PATH), { QStringLiteral("stats"), QStringLiteral("--store"), store, big });
        QVERIFY(killed.waitForStarted());
        QElapsedTimer waited;
        waited.start();
        // Killed once the text's rows are being stored.
        const qint64 before = QFileInfo(store).size();
        while (QFileInfo(store).size() < before + 1000000 && killed.state() == QProcess::Running
            && waited.elapsed() < 120000)
            QThread::msleep(20);
        QVERIFY2(killed.state() == QProcess::Running, "the run ended before it was seen working");
        // QProcess::kill sends SIGKILL, which the run cannot catch, so it has no chance to mark
        // its store.
        killed.kill();
        QVERIFY(killed.waitForFinished(60000));

        const QString incomplete = QStringLiteral("tallymere-cli stats: the store '%1' was left incomplete by a run "
                                                  "that did not end (it was stopped or crashed); its tables are built "
                                                  "anew\n")
                                       .arg(store);
        err.clear();
        // The next run warns exactly once, rebuilds the tables and succeeds. The run after it has
        // nothing to warn about, because the previous run marked the store complete.
        QCOMPARE(run({ QStringLiteral("stats"), QStringLiteral("--store"), store, small }, &out, &err), int(ExitOk));
        QCOMPARE(err, incomplete);
        err.clear();
        QCOMPARE(run({ QStringLiteral("stats"), QStringLiteral("--store"), store, small }, &out, &err), int(ExitOk));
        QVERIFY2(err.isEmpty(), qPrintable(err));
    }

    // A store in a folder the user cannot write is refused with the cause
    // first. Run as another user: the tests run as root, whom no folder refuses.
    void storeInAReadOnlyFolderSaysPermissionDenied()
    {
        QTemporaryDir shared;
        // The folder is readable and enterable by others but writable only by its owner.
        QVERIFY(QFile::setPermissions(shared.path(),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
        const QString text = TestSupport::writeFile(shared.path(), QStringLiteral("t.txt"), "the cat\n");
        QVERIFY(QFile::setPermissions(text, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
        const QString store = shared.filePath(QStringLiteral("s.db"));
        QProcess other;
        // setpriv runs the CLI as user and group 65534, with no supplementary groups, so the
        // owner's rights do not apply.
        other.start(QStringLiteral("setpriv"),
            { QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
                QStringLiteral("--"), QStringLiteral(TALLYMERE_CLI_PATH), QStringLiteral("stats"),
                QStringLiteral("--store"), store, text });
        if (!other.waitForStarted())
            QSKIP("setpriv is not available: no second user to run as");
        QVERIFY(other.waitForFinished(60000));
        const QString err = QString::fromUtf8(other.readAllStandardError());
        // When setpriv itself fails, its name shows up in standard error and the test is skipped
        // instead of blaming the CLI.
        if (other.exitCode() != int(ExitFailure) && err.contains(QStringLiteral("setpriv")))
            QSKIP(qPrintable(QStringLiteral("cannot run as another user here: ") + err));
        QCOMPARE(other.exitCode(), int(ExitFailure));
        QVERIFY2(
            err.startsWith(
                QStringLiteral("tallymere-cli stats: Permission denied: the store %1 cannot be locked").arg(store)),
            qPrintable(err));
        // The error is exactly one line, and no store file was created.
        QCOMPARE(err.count(QLatin1Char('\n')), 1);
        QVERIFY(!QFile::exists(store));
    }

    // A temporary folder that fills up is named once, with the cause, and no
    // text is blamed for it; the profiling stops at the same text, a few
    // texts in, whatever the number of threads. The folder is a small memory file system mounted
    // in a mount namespace of the run's own.
    void fullTemporaryFolderIsNamedOnce()
    {
        QString words;
        for (int i = 0; i < 3000; ++i)
            words += QStringLiteral("kappa lambda%1 ").arg(i);
        QStringList texts;
        for (int i = 0; i < 30; ++i)
            texts << write(QStringLiteral("full/texts/t%1.txt").arg(i, 2, 10, QLatin1Char('0')), words.toUtf8());
        const QString list = write(QStringLiteral("full/list.txt"), "kappa\n");
        const QString temporary = path(QStringLiteral("full/tmp"));
        QVERIFY(QDir().mkpath(temporary));
        QString firstLine;
        // The run is made once with --jobs 1 and once with --jobs 8, and the two error lines must
        // end alike.
        for (const QString &jobs : { QStringLiteral("1"), QStringLiteral("8") }) {
            QProcess full;
            // unshare --mount starts sh in a mount namespace of its own. sh mounts a 2 MB tmpfs on
            // $0, the temporary folder, or exits 99 if that fails. It then execs the CLI, which is
            // "$@", with TMPDIR set to that folder. The mount is visible only inside that
            // namespace.
            full.start(QStringLiteral("unshare"),
                QStringList { QStringLiteral("--mount"), QStringLiteral("sh"), QStringLiteral("-c"),
                    QStringLiteral("mount -t tmpfs -o size=2m tmpfs \"$0\" || exit 99; TMPDIR=\"$0\" exec \"$@\""),
                    temporary, QStringLiteral(TALLYMERE_CLI_PATH), QStringLiteral("stats"), QStringLiteral("--jobs"),
                    jobs, QStringLiteral("--list"), list }
                    + texts);
            if (!full.waitForStarted())
                QSKIP("unshare is not available: no small file system to fill");
            QVERIFY(full.waitForFinished(120000));
            const QString err = QString::fromUtf8(full.readAllStandardError());
            // Status 99 can only come from the script's failed mount, so the test is skipped.
            if (full.exitCode() == 99)
                QSKIP(qPrintable(QStringLiteral("cannot mount a small file system here: ") + err));
            QCOMPARE(full.exitCode(), int(ExitFailure));
            QVERIFY(full.readAllStandardOutput().isEmpty());
            const QStringList lines = err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            // Standard error holds exactly one non-empty line: the full folder is named once.
            QCOMPARE(lines.size(), 1);
            QVERIFY2(lines.first().startsWith(QStringLiteral("tallymere-cli stats: The folder %1/").arg(temporary)),
                qPrintable(err));
            QVERIFY2(
                lines.first().contains(QStringLiteral(", which holds the store, is full (database or disk is full): ")),
                qPrintable(err));
            // The line says how many of the 30 texts the run got through, and that number must be
            // below 30.
            QVERIFY2(lines.first().contains(QStringLiteral(" of the 30 texts, from '")), qPrintable(err));
            QVERIFY2(!lines.first().contains(QStringLiteral("30 of the 30 texts")), qPrintable(err));
            QVERIFY(!err.contains(QStringLiteral("cannot read")));
            // The store's folder is a temporary one of each run's own; what
            // follows its name says where the profiling stopped.
            const QString stop = lines.first().mid(lines.first().indexOf(QStringLiteral(", which holds")));
            if (firstLine.isEmpty())
                firstLine = stop;
            QCOMPARE(stop, firstLine);
        }
    }
};

QTEST_GUILESS_MAIN(TestCliSupport)
#include "test_clisupport.moc"
