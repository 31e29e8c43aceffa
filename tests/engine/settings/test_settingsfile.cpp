/*
 * Checks how settings travel between the static Settings, Version and Updates fields and a
 * settings file. SettingsFile::get_settings_dict takes a snapshot of the fields, and
 * init_save_settings writes them as JSON tagged with a format name, each entry under "global"
 * keyed "Class.FIELD". SettingsCodec::decode checks such bytes, and apply_settings_dict writes a
 * decoded map back while keeping the values the program fixes itself. LoadSettings joins decoding
 * and applying, and reports a failure through signalWarning.
 */
#include "config/Settings.h"
#include "config/Updates.h"
#include "config/Version.h"
#include "settings/LoadSettings.h"
#include "settings/SettingsCodec.h"
#include "settings/SettingsFile.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"

using namespace tallymere;

namespace
{
// The file's opening up to the "global" value is left unclosed, so that withGlobal and the
// truncated case can finish it.
const QByteArray kHead = "{\"__format__\": \"tallymere_settings_v1\", \"global\": ";

QByteArray withGlobal(const QByteArray &global)
{
    // Closes the outer object, so withGlobal("{}") yields a complete settings file with an empty
    // global map.
    return kHead + global + "}";
}
} // namespace

class TestSettingsFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString write(const QString &name, const QByteArray &bytes)
    {
        return TestSupport::writeFile(m_dir.path(), name, bytes);
    }

private Q_SLOTS:
    void init()
    {
        Settings::reset_to_defaults();
        // skippedVersion is cleared on its own, next to the Settings reset, because tests set it
        // too.
        Updates::skippedVersion.clear();
    }

    void roundTripRestoresEveryKind()
    {
        // Covers each kind of value: a text with quotes and backslashes, true or false, a folder
        // path, lists, an empty text, a set with non-ASCII members, whole numbers, level-colour
        // pairs and an Updates entry.
        Settings::TOKEN_DEFINITION = QStringLiteral("[\\p{L}'\"]+");
        Settings::IGNORE_CASE = false;
        Settings::TARGET_FILES_FOLDER = QStringLiteral("/texts");
        Settings::TARGET_FILES_PATHS = { QStringLiteral("/texts/b.txt"), QStringLiteral("/texts/a \"q\".txt") };
        Settings::LEVEL_LISTS = { QStringLiteral("/l/2.txt"), QStringLiteral("/l/1.txt") };
        Settings::MASTER_LIST = QString();
        Settings::IGNORE_LIST_EXTRAS = { QStringLiteral("zoë"), QStringLiteral("abc"), QStringLiteral("Ä") };
        Settings::SHOW_LEVELS = true;
        Settings::DEFAULT_TAB = 1;
        Settings::DEFAULT_SETTING_ROW = 1;
        Settings::level_color_pairs = { { 0, QStringLiteral("#ff6666") }, { 3, QStringLiteral("orange") } };
        Updates::skippedVersion = QStringLiteral("9.9.9");
        const SettingsDict before = SettingsFile::get_settings_dict();
        const QString path = m_dir.filePath(QStringLiteral("custom.tlysettings"));
        QVERIFY(SettingsFile::init_save_settings(path).ok());

        Settings::reset_to_defaults();
        Updates::skippedVersion.clear();
        // After the reset DB_PATH holds its default, and loading must leave it there, since the
        // store's location is not taken from the file.
        const QString keptStore = Settings::DB_PATH;
        const Status loaded = LoadSettings::load(path);
        QVERIFY2(loaded.ok(), qPrintable(loaded.error()));
        // Equal dictionaries show that every saved value came back.
        QCOMPARE(SettingsFile::get_settings_dict(), before);
        QCOMPARE(Settings::DB_PATH, keptStore);

        // The entries come in the order of the model, the set sorted under its
        // marker and the folder as a path value.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.startsWith("{\n    \"__format__\": \"tallymere_settings_v1\""));
        qsizetype last = -1;
        // Each key must be found after the key before it, in the order allConfigFields gives.
        for (const ConfigField &field : allConfigFields()) {
            const qsizetype at = text.indexOf(QByteArray("\"" + field.key.toUtf8() + "\":"));
            QVERIFY2(at > last, qPrintable(field.key));
            last = at;
        }
        // The set is written sorted by code point: "zoë" comes before "Ä" because z precedes Ä.
        QVERIFY(text.contains("\"Settings.IGNORE_LIST_EXTRAS\": {\"__set__\":[\"abc\",\"zoë\",\"Ä\"]}"));
        QVERIFY(text.contains("\"Settings.TARGET_FILES_FOLDER\": {\"__path__\":\"/texts\"}"));
        // Pairs are written as two-element arrays of level and colour.
        QVERIFY(text.contains("\"Settings.level_color_pairs\": [[0,\"#ff6666\"],[3,\"orange\"]]"));
    }

    void applyKeepsWhatTheProgramFixed()
    {
        const QString store = Settings::DB_PATH;
        const QString version = Version::APP_VERSION;
        const int build = Version::APP_BUILD_LINUX;
        const QString url = Version::VERSION_CHECK_URL;
        // Mixes values the program fixes, an unknown key and a plain text for a path field into
        // one global map.
        const QByteArray global = "{\"Settings.DB_PATH\": \"C:/Other/database.db\","
                                  " \"Version.APP_VERSION\": \"1.0.0\", \"Version.APP_BUILD_LINUX\": 0,"
                                  " \"Version.VERSION_CHECK_URL\": \"https://old.example/v.json\","
                                  " \"About.APP_NAME\": \"Old\", \"Settings.FOO\": [1, {}],"
                                  " \"Updates.skippedVersion\": \"2.4.0\","
                                  " \"Settings.LEVEL_LISTS_FOLDER\": \"/plain/text/folder\"}";
        const Result<SettingsDict> decoded = SettingsCodec::decode(withGlobal(global));
        QVERIFY2(decoded.ok(), qPrintable(decoded.error()));
        // Unknown keys are dropped while decoding, even when their value is of no known kind.
        QVERIFY(!decoded->contains(QStringLiteral("Settings.FOO")));
        SettingsFile::apply_settings_dict(decoded.value());
        // The store location and the version data keep the program's values, although the map
        // holds others.
        QCOMPARE(Settings::DB_PATH, store);
        QCOMPARE(Version::APP_VERSION, version);
        QCOMPARE(Version::APP_BUILD_LINUX, build);
        QCOMPARE(Version::VERSION_CHECK_URL, url);
        // Updates.skippedVersion is not fixed, so it is taken from the file.
        QCOMPARE(Updates::skippedVersion, QStringLiteral("2.4.0"));
        // A plain text is accepted where a path is expected, without the __path__ marker.
        QCOMPARE(Settings::LEVEL_LISTS_FOLDER, QStringLiteral("/plain/text/folder"));
        // Values the file lacks keep their defaults.
        QCOMPARE(Settings::TOKEN_DEFINITION, QStringLiteral("[\\p{L}]+"));
    }

    void refused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        const QString unsupported = QStringLiteral("Unsupported settings file format.");
        QTest::newRow("other format tag")
            << QByteArray("{\"__format__\": \"other_v2\", \"global\": {}}") << unsupported;
        QTest::newRow("no format tag") << QByteArray("{\"global\": {}}") << unsupported;
        QTest::newRow("not a map") << QByteArray("[\"tallymere_settings_v1\"]") << unsupported;
        // Bytes that are not JSON, are cut short or are empty fail in the JSON parser, whose
        // message names an offset.
        QTest::newRow("not JSON") << QByteArray("Settings.IGNORE_CASE=true") << QStringLiteral("offset");
        QTest::newRow("truncated") << kHead + "{\"Settings.TOKEN_DEFINITION\": \"[a-" << QStringLiteral("offset");
        QTest::newRow("empty file") << QByteArray() << QStringLiteral("offset");
        QTest::newRow("global not a map") << withGlobal("[]") << QStringLiteral("The entry \"global\" must be a map.");
        const auto kind = [](const char *key, const char *expected) {
            return QStringLiteral("The value of \"%1\" must be %2.").arg(QLatin1String(key), QLatin1String(expected));
        };
        QTest::newRow("text for a number")
            << withGlobal("{\"Settings.DEFAULT_TAB\": \"1\"}") << kind("Settings.DEFAULT_TAB", "a whole number");
        QTest::newRow("fraction for a number") << withGlobal("{\"Settings.DEFAULT_SETTING_ROW\": 0.5}")
                                               << kind("Settings.DEFAULT_SETTING_ROW", "a whole number");
        // 1e12 is a whole number but lies beyond the range the field takes, so it is refused like
        // a fraction.
        QTest::newRow("number too large")
            << withGlobal("{\"Settings.DEFAULT_TAB\": 1e12}") << kind("Settings.DEFAULT_TAB", "a whole number");
        QTest::newRow("list for a text") << withGlobal("{\"Settings.TOKEN_DEFINITION\": [\"x\"]}")
                                         << kind("Settings.TOKEN_DEFINITION", "a text");
        // A text field refuses a __path__ object even though a path is itself a text.
        QTest::newRow("path value for a text that is no path")
            << withGlobal("{\"Settings.TOKEN_DEFINITION\": {\"__path__\": \"x\"}}")
            << kind("Settings.TOKEN_DEFINITION", "a text");
        QTest::newRow("text for true or false")
            << withGlobal("{\"Settings.IGNORE_CASE\": \"true\"}") << kind("Settings.IGNORE_CASE", "true or false");
        QTest::newRow("number in a list of texts") << withGlobal("{\"Settings.TARGET_FILES_PATHS\": [\"/a.txt\", 3]}")
                                                   << kind("Settings.TARGET_FILES_PATHS", "a list of texts");
        // A set needs the __set__ marker, so a bare list is refused.
        QTest::newRow("list for a set") << withGlobal("{\"Settings.IGNORE_LIST_EXTRAS\": [\"a\"]}")
                                        << kind("Settings.IGNORE_LIST_EXTRAS", "a set of texts");
        QTest::newRow("number in a map") << withGlobal("{\"Version.PLATFORM_SUBDIRS\": {\"linux\": 1}}")
                                         << kind("Version.PLATFORM_SUBDIRS", "a map from text to text");
        QTest::newRow("pair of three") << withGlobal("{\"Settings.level_color_pairs\": [[0, \"red\", 1]]}")
                                       << kind("Settings.level_color_pairs", "a list of (level, colour) pairs");
        // Each pair is checked; the first pair is valid, and the message names the level of the
        // second.
        QTest::newRow("negative level")
            << withGlobal("{\"Settings.level_color_pairs\": [[0, \"red\"], [-1, \"blue\"]]}")
            << QStringLiteral("The value of \"Settings.level_color_pairs\" must be a list of (level, colour) pairs: "
                              "the level -1 is negative.");
        // A colour must be one the program recognises, and "reddish" is refused while "red" is
        // accepted elsewhere.
        QTest::newRow("no colour") << withGlobal("{\"Settings.level_color_pairs\": [[0, \"reddish\"]]}")
                                   << QStringLiteral("The value of \"Settings.level_color_pairs\" must be a list of "
                                                     "(level, colour) pairs: \"reddish\" is not a colour.");
    }

    void refused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        const Result<SettingsDict> decoded = SettingsCodec::decode(bytes);
        QVERIFY(!decoded.ok());
        // Only part of the message has to match, which lets the parser rows check for the word
        // "offset" alone.
        QVERIFY2(decoded.error().contains(error), qPrintable(decoded.error()));
    }

    void failedLoadWarnsAndKeepsTheDefaults()
    {
        // A good value before the faulty one must not survive the refusal.
        const QString path = write(QStringLiteral("bad.tlysettings"),
            withGlobal("{\"Settings.TOKEN_DEFINITION\": \"[a-z]+\", \"Settings.DEFAULT_TAB\": \"one\"}"));
        Settings::IGNORE_CASE = false;
        LoadSettings loader(path);
        QSignalSpy warnings(&loader, &LoadSettings::signalWarning);
        // The file is refused as a whole, so the valid TOKEN_DEFINITION that comes before the bad
        // value is not applied.
        QVERIFY(!loader.load_settings());
        QCOMPARE(warnings.size(), 1);
        // Exactly one warning is emitted: the fixed failure message, a newline, and then the
        // decoder's error.
        QCOMPARE(warnings.first().first().toString(),
            LoadSettings::loadFailedMessage()
                + QStringLiteral("\nThe value of \"Settings.DEFAULT_TAB\" must be a whole number."));
        QCOMPARE(Settings::TOKEN_DEFINITION, QStringLiteral("[\\p{L}]+"));
        // IGNORE_CASE was set false before the load and is true again, so a failed load leaves the
        // defaults in place.
        QVERIFY(Settings::IGNORE_CASE);

        Settings::IGNORE_CASE = false;
        // A loader without a path loads the defaults and reports success.
        LoadSettings defaults;
        QVERIFY(defaults.load_settings());
        QVERIFY(Settings::IGNORE_CASE);

        LoadSettings missing(m_dir.filePath(QStringLiteral("none.tlysettings")));
        QSignalSpy missingWarnings(&missing, &LoadSettings::signalWarning);
        // A missing file also fails, with exactly one warning.
        QVERIFY(!missing.load_settings());
        QCOMPARE(missingWarnings.size(), 1);
    }

    void failedSaveKeepsTheOldFile()
    {
        // Saving into a folder that does not exist fails with a non-empty message.
        QVERIFY(!SettingsFile::init_save_settings(m_dir.filePath(QStringLiteral("no/such/folder/x.tlysettings")))
                     .error()
                     .isEmpty());
        // A folder where the file should go is refused and stays a folder.
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("taken.tlysettings")));
        QVERIFY(!SettingsFile::init_save_settings(m_dir.filePath(QStringLiteral("taken.tlysettings"))).ok());
        QVERIFY(QFileInfo(m_dir.filePath(QStringLiteral("taken.tlysettings"))).isDir());
    }
};

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "test_settingsfile.moc"
