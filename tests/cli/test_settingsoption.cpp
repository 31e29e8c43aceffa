/*
 * Tests the --settings option of the command-line program: a settings file saved from the global
 * Settings must give the same results as the equivalent explicit options, explicit options must
 * win over the file, and a file that cannot be used must stop the command with a message.
 * initTestCase writes the lists, texts and one settings file; the stats helper runs the stats
 * command into a named folder and reads back every table. Two tests start the built binary to
 * check that pipes and devices given as the settings file are refused.
 */
#include "CliCommand.h"
#include "CliRun.h"

#include "config/Settings.h"
#include "settings/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "NamedPipe.h"
#include "TestSupport.h"

using namespace tallymere;
using CliRun::run;

// tallymere-cli --settings FILE: the set-up of a settings file, with explicit
// options overriding it.
class TestSettingsOption : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Paths written once in initTestCase and shared by every test.
    QString m_first, m_second, m_ignore, m_settings;
    QStringList m_texts;

    QString write(const QString &name, const QByteArray &bytes)
    {
        return TestSupport::writeFile(m_dir.path(), name, bytes);
    }

    // The six tables of a stats run, by file name.
    QMap<QString, QByteArray> stats(const QString &name, const QStringList &options)
    {
        const QString folder = m_dir.filePath(name);
        QString out, err;
        const int status = run(
            QStringList { QStringLiteral("stats"), QStringLiteral("--out"), folder } + options + m_texts, &out, &err);
        // A failed run is only logged; the map it leaves, empty or short, then fails the
        // comparison in the caller.
        if (status != 0)
            qWarning("stats failed: %s", qPrintable(err));
        QMap<QString, QByteArray> tables;
        // Every file the command left in the folder, keyed by file name, so two runs compare as a
        // whole.
        for (const QString &file : QDir(folder).entryList(QDir::Files)) {
            QFile f(QDir(folder).filePath(file));
            if (f.open(QIODevice::ReadOnly))
                tables.insert(file, f.readAll());
        }
        return tables;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_first = write(QStringLiteral("lists/1_first.txt"), "Go\tgoes\twent\nthe\n");
        m_second = write(QStringLiteral("lists/2_second.txt"), "dog\tdogs\n");
        m_ignore = write(QStringLiteral("lists/ignore.txt"), "uh\n");
        m_texts = QStringList { write(QStringLiteral("texts/a.txt"), "Uh, the Dog goes; the dogs went. Go 42!\n"),
            write(QStringLiteral("texts/b.txt"), "The cat's zebra went.\n") };
        // Settings are filled only to be saved: init_save_settings stores the current values in
        // the file, and the reset afterwards keeps them from acting as defaults in the tests.
        Settings::reset_to_defaults();
        Settings::LEVEL_LISTS = { m_first, m_second };
        Settings::IGNORE_LIST_PATH = m_ignore;
        Settings::IGNORE_LIST_EXTRAS = { QStringLiteral("zebra") };
        Settings::MASTER_LIST = QString();
        // IGNORE_CASE false corresponds to --case-sensitive in the equivalent option list below.
        Settings::IGNORE_CASE = false;
        Settings::TOKEN_DEFINITION = QStringLiteral("[\\p{L}']+");
        m_settings = m_dir.filePath(QStringLiteral("setup.tlysettings"));
        QVERIFY(SettingsFile::init_save_settings(m_settings).ok());
        Settings::reset_to_defaults();
    }

    void sameTablesAsTheEquivalentOptions()
    {
        const auto fromFile = stats(QStringLiteral("file"), { QStringLiteral("--settings"), m_settings });
        const auto fromOptions = stats(QStringLiteral("options"),
            { QStringLiteral("--list"), m_first, QStringLiteral("--list"), m_second, QStringLiteral("--ignore-list"),
                m_ignore, QStringLiteral("--ignore-word"), QStringLiteral("zebra"), QStringLiteral("--case-sensitive"),
                QStringLiteral("--token-definition"), QStringLiteral("[\\p{L}']+") });
        // Six tables, so two empty maps cannot pass the comparison.
        QCOMPARE(fromFile.size(), 6);
        QCOMPARE(fromFile, fromOptions);
        // Without the file the tables differ, so the comparison above has weight.
        QVERIFY(
            stats(QStringLiteral("plain"), { QStringLiteral("--list"), m_first, QStringLiteral("--list"), m_second })
            != fromFile);
    }

    void explicitOptionsOverrideTheFile()
    {
        // The --list replaces the file's two lists with m_second alone, and the token definition
        // is replaced too, while the ignore list, ignored word and case setting still come from
        // the file, as the option list below spells out.
        const auto overridden = stats(QStringLiteral("over"),
            { QStringLiteral("--settings"), m_settings, QStringLiteral("--list"), m_second,
                QStringLiteral("--token-definition"), QStringLiteral("[a-z]+") });
        const auto options = stats(QStringLiteral("over-options"),
            { QStringLiteral("--list"), m_second, QStringLiteral("--ignore-list"), m_ignore,
                QStringLiteral("--ignore-word"), QStringLiteral("zebra"), QStringLiteral("--case-sensitive"),
                QStringLiteral("--token-definition"), QStringLiteral("[a-z]+") });
        QCOMPARE(overridden.size(), 6);
        QCOMPARE(overridden, options);
    }

    void validateTakesListsAndCase()
    {
        QString fromFile, fromOptions, err;
        // Only lists and case are compared here, since those are what the equivalent options set
        // for validate.
        QCOMPARE(run({ QStringLiteral("validate"), QStringLiteral("--settings"), m_settings }, &fromFile, &err), 0);
        QCOMPARE(run({ QStringLiteral("validate"), QStringLiteral("--list"), m_first, QStringLiteral("--list"),
                         m_second, QStringLiteral("--case-sensitive") },
                     &fromOptions, &err),
            0);
        QCOMPARE(fromFile, fromOptions);
    }

    void unusableFileFails_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        QTest::newRow("profile, other format") << QStringLiteral("profile") << QByteArray("{\"__format__\": \"x\"}")
                                               << QStringLiteral("Unsupported settings file format.");
        QTest::newRow("export-lists, wrong kind")
            << QStringLiteral("export-lists")
            << QByteArray("{\"__format__\": \"tallymere_settings_v1\", \"global\": {\"Settings.IGNORE_CASE\": 0}}")
            << QStringLiteral("The value of \"Settings.IGNORE_CASE\" must be true or false.");
        QTest::newRow("validate, not JSON")
            << QStringLiteral("validate") << QByteArray("{") << QStringLiteral("offset");
    }

    void unusableFileFails()
    {
        QFETCH(QString, command);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        const QString file = write(QStringLiteral("bad.tlysettings"), bytes);
        const QString outDir = m_dir.filePath(QStringLiteral("unused"));
        QStringList arguments { command, QStringLiteral("--settings"), file };
        // validate takes no --out; the other two need it, export-lists a format as well and
        // profile a text, so that only the settings file can make them fail.
        if (command != QLatin1String("validate"))
            arguments << QStringLiteral("--out") << outDir;
        if (command == QLatin1String("export-lists"))
            arguments << QStringLiteral("--format") << QStringLiteral("rows");
        if (command == QLatin1String("profile"))
            arguments << m_texts.first();
        QString out, err;
        // Status 1: a settings file that cannot be loaded is a failure, not a usage error.
        QCOMPARE(run(arguments, &out, &err), 1);
        QVERIFY2(
            err.startsWith(QStringLiteral("tallymere-cli %1: cannot load the settings file '%2': ").arg(command, file)),
            qPrintable(err));
        QVERIFY2(err.contains(error), qPrintable(err));
        // Loading fails before any output folder is created.
        QVERIFY(!QFileInfo::exists(outDir));
    }

    // A settings file that is a named pipe or a device is refused before it
    // is opened: the real program ends at once with the reason instead of
    // waiting on the pipe for good (or reading an endless device).
    void specialFileIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("named pipe") << QStringLiteral("a named pipe");
        QTest::newRow("device") << QStringLiteral("a device");
    }

    void specialFileIsRefused()
    {
        QFETCH(QString, kind);
        const QString file = m_dir.filePath(QStringLiteral("special.tlysettings"));
        // Clears what the previous row left, since both rows use the same path.
        QFile::remove(file);
        std::unique_ptr<NamedPipe> pipe;
        if (kind == QLatin1String("a named pipe")) {
            // NamedPipe makes a named pipe at the path; made() reports whether that worked.
            pipe = std::make_unique<NamedPipe>(file);
            QVERIFY(pipe->made());
        } else {
            // A symbolic link to /dev/zero, a device that never ends.
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), file));
        }
        QProcess process;
        // Run as a separate process: if the file were opened, the pipe would block the program,
        // and the timeout below would catch it without hanging the test runner.
        process.start(QStringLiteral(TALLYMERE_CLI_PATH),
            { QStringLiteral("stats"), QStringLiteral("--settings"), file, m_texts.first() });
        QVERIFY(process.waitForFinished(120000));
        QCOMPARE(process.exitCode(), 1);
        // The exact message, with the file path twice, and nothing else on standard error.
        QCOMPARE(QString::fromUtf8(process.readAllStandardError()),
            QStringLiteral("tallymere-cli stats: cannot load the settings file '%1': %1 is not a regular file (%2)\n")
                .arg(file, kind));
        QVERIFY(process.readAllStandardOutput().isEmpty());
        if (pipe)
            QCOMPARE(pipe->readers(), 0);
        // Removed so neither the link nor the pipe stays in the folder.
        QFile::remove(file);
    }

    void invalidTokenDefinitionInTheFileIsAUsageError_data()
    {
        QTest::addColumn<QString>("definition");
        QTest::addColumn<QString>("reason");
        QTest::newRow("invalid") << QStringLiteral("[a-") << QStringLiteral("at offset 3");
        QTest::newRow("empty") << QString() << QStringLiteral("the token definition is empty");
    }

    void invalidTokenDefinitionInTheFileIsAUsageError()
    {
        QFETCH(QString, definition);
        QFETCH(QString, reason);
        Settings::reset_to_defaults();
        // The bad definition is saved into a file, then the defaults are restored so that only the
        // file carries it.
        Settings::TOKEN_DEFINITION = definition;
        const QString file = m_dir.filePath(QStringLiteral("badtoken.tlysettings"));
        QVERIFY(SettingsFile::init_save_settings(file).ok());
        Settings::reset_to_defaults();
        QString out, err;
        // Status 2: a bad token definition in the file is a usage error, unlike a file that cannot
        // be loaded (1).
        QCOMPARE(run({ QStringLiteral("stats"), QStringLiteral("--settings"), file, m_texts.first() }, &out, &err), 2);
        QVERIFY2(
            err.startsWith(QStringLiteral("tallymere-cli stats: --settings: token definition: ")), qPrintable(err));
        QVERIFY2(err.contains(reason), qPrintable(err));
        QVERIFY(out.isEmpty());
    }
};

// QTEST_GUILESS_MAIN runs the slots without a GUI application; the .moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestSettingsOption)
#include "test_settingsoption.moc"
