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

namespace
{
QStringList args(std::initializer_list<const char *> values)
{
    QStringList list;
    for (const char *value : values)
        list << QString::fromUtf8(value);
    return list;
}
} // namespace

// What every command shares about its inputs and outputs: an output never
// overwrites an input, a set of outputs is replaced whole, texts given twice
// are counted once, the ignore list is checked, and a store is another
// program's file or in use by another run is refused.
class TestCliSupport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    static QByteArray read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QString write(const QString &name, const QByteArray &bytes)
    {
        return TestSupport::writeFile(m_dir.path(), name, bytes);
    }
    QString path(const QString &name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    void init() { Settings::reset_to_defaults(); }

    void outputOverAnInputIsRefused_data()
    {
        QTest::addColumn<QStringList>("arguments"); // %L: the level list, %T: the text, %D: the list's folder
        QTest::addColumn<QString>("input"); // the file that must stay as it was
        QTest::newRow("validate --out over a list")
            << args({ "validate", "--list", "%L", "--out", "%L" }) << QStringLiteral("%L");
        QTest::newRow("validate --out over a hard link to a list")
            << args({ "validate", "--list", "%L", "--out", "%D/hard.txt" }) << QStringLiteral("%L");
        QTest::newRow("goals --out over a list")
            << args({ "goals", "--list", "%L", "--known", "1", "--out", "%L", "%T" }) << QStringLiteral("%L");
        QTest::newRow("goals --curve over a text")
            << args({ "goals", "--list", "%L", "--known", "1", "--curve", "%T", "%T" }) << QStringLiteral("%T");
        QTest::newRow("export-lists --out into its own list's folder")
            << args({ "export-lists", "--list", "%L", "--format", "rows", "--out", "%D/." }) << QStringLiteral("%L");
        QTest::newRow("stats --xlsx over a text through a symbolic link")
            << args({ "stats", "--list", "%L", "--xlsx", "%D/link.txt", "%T" }) << QStringLiteral("%T");
        QTest::newRow("stats --out over its store")
            << args({ "stats", "--list", "%L", "--store", "%D/stats_types.tsv", "--out", "%D", "%T" })
            << QStringLiteral("%D/stats_types.tsv");
    }

    void outputOverAnInputIsRefused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, input);
        const QString folder
            = path(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')));
        // A list in its own exported layout, so that export-lists would write it over itself.
        const QString list = TestSupport::writeFile(folder, QStringLiteral("list.txt"), "go\tgoes\n");
        const QString text = TestSupport::writeFile(folder, QStringLiteral("t.txt"), "it goes\n");
        TestSupport::writeFile(folder, QStringLiteral("stats_types.tsv"), "");
        QVERIFY(::link(QFile::encodeName(list).constData(),
                    QFile::encodeName(folder + QStringLiteral("/hard.txt")).constData())
            == 0);
        QVERIFY(QFile::link(text, folder + QStringLiteral("/link.txt")));
        const auto expand = [&](QString value) {
            return value.replace(QStringLiteral("%L"), list)
                .replace(QStringLiteral("%T"), text)
                .replace(QStringLiteral("%D"), folder);
        };
        for (QString &argument : arguments)
            argument = expand(argument);
        const QString kept = expand(input);
        const QByteArray before = read(kept);

        QString out, err;
        QCOMPARE(run(arguments, &out, &err), int(ExitFailure));
        QVERIFY2(err.contains(QStringLiteral(": refused to write '")), qPrintable(err));
        QVERIFY2(err.contains(QStringLiteral("'; nothing was written")), qPrintable(err));
        QCOMPARE(read(kept), before);
    }

    void ignoreListThatCannotBeUsed_data()
    {
        QTest::addColumn<QString>("ignoreList");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << QStringLiteral("missing.txt") << QString();
        QTest::newRow("csv") << QStringLiteral("words.csv")
                             << QStringLiteral("An ignore list must be a .txt, .docx or .pdf file.");
        QTest::newRow("folder") << QStringLiteral("folder") << QStringLiteral("It is a folder, not a file.");
        QTest::newRow("folder named .txt") << QStringLiteral("folder.txt") << QStringLiteral("It is a folder");
    }

    // Reported as an unreadable list, and the run ends with status 1 after
    // the rest is done.
    void ignoreListThatCannotBeUsed()
    {
        QFETCH(QString, ignoreList);
        QFETCH(QString, message);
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
        QVERIFY(out.startsWith(QStringLiteral("row_id\tlist_name")));
    }

    // One text spelled five ways (and a symbolic link to it) is counted once,
    // as the first spelling.
    void textGivenTwiceIsCountedOnce()
    {
        const QString text = write(QStringLiteral("same/t/a.txt"), "the dog and the cat\n");
        QVERIFY(QFile::link(text, path(QStringLiteral("same/link.txt"))));
        const QString old = QDir::currentPath();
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
        QCOMPARE(merged, once);
        QVERIFY2(err.contains(QStringLiteral("'./t/a.txt' is the text 't/a.txt' given before; it is counted once")),
            qPrintable(err));
        QVERIFY(err.contains(QStringLiteral("'link.txt' is the text 't/a.txt' given before")));
        QCOMPARE(tableStatus, int(ExitOk));
        QCOMPARE(read(folder + QStringLiteral("/stats_input_files.tsv")).count('\n'), 4); // header, a, TOTAL, end
    }

    // A table that cannot be put in place leaves every file of the set as it was.
    void outputSetReplacedWhole_data()
    {
        QTest::addColumn<QStringList>("arguments"); // %D: the output folder, %T: a text
        QTest::addColumn<QString>("blocked"); // a file name taken by a folder
        QTest::addColumn<QString>("old"); // a file of the set written before
        QTest::newRow("stats") << args({ "stats", "--out", "%D", "%T" }) << QStringLiteral("stats_range.tsv")
                               << QStringLiteral("stats_input_files.tsv");
        QTest::newRow("profile") << args({ "profile", "--out", "%D", "%T" }) << QStringLiteral("words.tsv")
                                 << QStringLiteral("tagged.html");
        QTest::newRow("export-lists") << args(
            { "export-lists", "--list", "%D/../b.txt", "--list", "%D/../a.txt", "--format", "rows", "--out", "%D" })
                                      << QStringLiteral("b.txt") << QStringLiteral("a.txt");
    }

    void outputSetReplacedWhole()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, blocked);
        QFETCH(QString, old);
        const QString base = path(QStringLiteral("set-") + QString::fromLatin1(QTest::currentDataTag()));
        const QString text = TestSupport::writeFile(base, QStringLiteral("t.txt"), "the dog\n");
        TestSupport::writeFile(base, QStringLiteral("a.txt"), "go\tgoes\n");
        TestSupport::writeFile(base, QStringLiteral("b.txt"), "dog\tdogs\n");
        const QString folder = base + QStringLiteral("/out");
        TestSupport::writeFile(folder, old, "old content\n");
        TestSupport::writeFile(folder, blocked + QStringLiteral("/inside"), "in the way\n");
        for (QString &argument : arguments)
            argument.replace(QStringLiteral("%D"), folder).replace(QStringLiteral("%T"), text);
        QString out, err;
        QCOMPARE(run(arguments, &out, &err), int(ExitFailure));
        QVERIFY2(err.contains(folder + QLatin1Char('/') + blocked), qPrintable(err));
        QCOMPARE(read(folder + QLatin1Char('/') + old), QByteArray("old content\n"));
        QStringList left { blocked, old };
        left.sort();
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name), left);
    }

    // A store that another program wrote keeps its tables and rows.
    void foreignStoreIsRefused()
    {
        const QString store = path(QStringLiteral("theirs.sqlite"));
        {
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
        SQLite::Database db(QFile::encodeName(store).toStdString());
        QCOMPARE(db.execAndGet("SELECT COUNT(*) FROM profile").getInt(), 2);
        QCOMPARE(QString::fromStdString(db.execAndGet("PRAGMA journal_mode").getString()), QStringLiteral("wal"));
    }

    // Run A holds its store from start to end: run B on the same store, started
    // while A works, is refused at once, and A's outputs hold A's text only.
    void secondRunOnOneStoreIsRefused()
    {
        QString words;
        for (int i = 0; i < 60000; ++i)
            words += QStringLiteral("alpha beta%1 ").arg(i % 500);
        const QString textA = write(QStringLiteral("lock/a.txt"), words.toUtf8());
        const QString textB = write(QStringLiteral("lock/b.txt"), "bravo\n");
        const QString store = path(QStringLiteral("lock/store.db"));
        const QString lockFile = store + QStringLiteral(".lock");

        QProcess a;
        a.start(QStringLiteral(TALLYMERE_CLI_PATH),
            { QStringLiteral("stats"), QStringLiteral("--store"), store, QStringLiteral("--out"),
                path(QStringLiteral("lock/outA")), textA });
        QVERIFY(a.waitForStarted());
        QElapsedTimer waited;
        waited.start();
        // The lock file is made, then its holder written into it.
        while (QFileInfo(lockFile).size() == 0 && a.state() == QProcess::Running && waited.elapsed() < 60000)
            QThread::usleep(200);
        // A is stopped while it holds the lock, so that B surely meets it.
        QCOMPARE(::kill(pid_t(a.processId()), SIGSTOP), 0);
        QVERIFY2(QFileInfo(lockFile).size() > 0, "run A ended before it was seen holding the store");

        QProcess b;
        b.start(QStringLiteral(TALLYMERE_CLI_PATH),
            { QStringLiteral("stats"), QStringLiteral("--store"), store, QStringLiteral("--out"),
                path(QStringLiteral("lock/outB")), textB });
        const bool bEnded = b.waitForFinished(60000);
        ::kill(pid_t(a.processId()), SIGCONT);
        QVERIFY(bEnded);
        const QString bErr = QString::fromUtf8(b.readAllStandardError());
        QCOMPARE(b.exitCode(), int(ExitFailure));
        QVERIFY2(bErr.startsWith(QStringLiteral("tallymere-cli stats: The store %1 is in use by process %2 "
                                                "(tallymere-cli)")
                                     .arg(store)
                                     .arg(a.processId())),
            qPrintable(bErr));
        QVERIFY(QDir(path(QStringLiteral("lock/outB"))).entryList(QDir::Files).isEmpty());

        QVERIFY(a.waitForFinished(300000));
        QCOMPARE(a.exitCode(), int(ExitOk));
        const QByteArray files = read(path(QStringLiteral("lock/outA/stats_input_files.tsv")));
        QVERIFY2(files.contains("\ta\t") && !files.contains("\tb\t"), files.constData());
        QVERIFY(!QFile::exists(lockFile));

        // Free again: B now runs.
        b.start(
            QStringLiteral(TALLYMERE_CLI_PATH), { QStringLiteral("stats"), QStringLiteral("--store"), store, textB });
        QVERIFY(b.waitForFinished(60000));
        QCOMPARE(b.exitCode(), int(ExitOk));
    }
};

QTEST_GUILESS_MAIN(TestCliSupport)
#include "test_clisupport.moc"
