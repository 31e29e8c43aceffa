#include "CliCommand.h"
#include "CliRun.h"

#include "config/Settings.h"
#include "settings/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"

using namespace tallymere;
using CliRun::run;

// tallymere-cli --settings FILE: the set-up of a settings file, with explicit
// options overriding it.
class TestSettingsOption : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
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
        if (status != 0)
            qWarning("stats failed: %s", qPrintable(err));
        QMap<QString, QByteArray> tables;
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
        Settings::reset_to_defaults();
        Settings::LEVEL_LISTS = { m_first, m_second };
        Settings::IGNORE_LIST_PATH = m_ignore;
        Settings::IGNORE_LIST_EXTRAS = { QStringLiteral("zebra") };
        Settings::MASTER_LIST = QString();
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
        QCOMPARE(fromFile.size(), 6);
        QCOMPARE(fromFile, fromOptions);
        // Without the file the tables differ, so the comparison above has weight.
        QVERIFY(
            stats(QStringLiteral("plain"), { QStringLiteral("--list"), m_first, QStringLiteral("--list"), m_second })
            != fromFile);
    }

    void explicitOptionsOverrideTheFile()
    {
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
        if (command != QLatin1String("validate"))
            arguments << QStringLiteral("--out") << outDir;
        if (command == QLatin1String("export-lists"))
            arguments << QStringLiteral("--format") << QStringLiteral("rows");
        if (command == QLatin1String("profile"))
            arguments << m_texts.first();
        QString out, err;
        QCOMPARE(run(arguments, &out, &err), 1);
        QVERIFY2(
            err.startsWith(QStringLiteral("tallymere-cli %1: cannot load the settings file '%2': ").arg(command, file)),
            qPrintable(err));
        QVERIFY2(err.contains(error), qPrintable(err));
        QVERIFY(!QFileInfo::exists(outDir));
    }

    void invalidTokenDefinitionInTheFileIsAUsageError()
    {
        Settings::reset_to_defaults();
        Settings::TOKEN_DEFINITION = QStringLiteral("[a-");
        const QString file = m_dir.filePath(QStringLiteral("badtoken.tlysettings"));
        QVERIFY(SettingsFile::init_save_settings(file).ok());
        Settings::reset_to_defaults();
        QString out, err;
        QCOMPARE(run({ QStringLiteral("stats"), QStringLiteral("--settings"), file }, &out, &err), 2);
        QVERIFY2(
            err.startsWith(QStringLiteral("tallymere-cli stats: --settings: token definition: ")), qPrintable(err));
    }
};

QTEST_GUILESS_MAIN(TestSettingsOption)
#include "test_settingsoption.moc"
