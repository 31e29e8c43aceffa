/*
 * Checks the process-wide configuration model: reset_to_defaults restores every Settings value but
 * leaves Updates alone, default paths resolve through GetBaseNames, allConfigFields lists every
 * field with a pointer to its live value, and the shipped identity constants match the build. The
 * values are static and shared by all tests in the process, so each test resets, or puts back by
 * hand, whatever it changes.
 */
#include "config/About.h"
#include "config/ConfigField.h"
#include "config/GetBaseNames.h"
#include "config/Settings.h"
#include "config/Updates.h"
#include "config/Version.h"

#include <QFileInfo>
#include <QTest>

using namespace tallymere;

class TestSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void resetRestoresSettingsOnly()
    {
        // Starting from defaults keeps values left by an earlier test out of this one.
        Settings::reset_to_defaults();
        // Every kind of value is changed here, so the reset below can be checked for each.
        Settings::IGNORE_LIST_EXTRAS = { QStringLiteral("xyz") };
        Settings::IGNORE_LIST = { QStringLiteral("xyz"), QStringLiteral("paris") };
        Settings::TOKEN_DEFINITION = QStringLiteral("\\w+");
        Settings::LEVEL_LISTS.clear();
        Settings::level_color_pairs.clear();
        Updates::skippedVersion = QStringLiteral("9.9.9");
        Updates::checkOnStartup = false;

        Settings::reset_to_defaults();

        QVERIFY(Settings::IGNORE_LIST_EXTRAS.isEmpty());
        QVERIFY(Settings::IGNORE_LIST.isEmpty());
        QCOMPARE(Settings::TOKEN_DEFINITION, QStringLiteral("[\\p{L}]+"));
        QCOMPARE(Settings::IGNORE_CASE, true);
        QCOMPARE(Settings::SHOW_LEVELS, false);
        QCOMPARE(Settings::NATION_FORMAT, QStringLiteral("auto"));
        QCOMPARE(Settings::WORDNET_FOLDER, QStringLiteral("/usr/share/wordnet"));
        QCOMPARE(Settings::level_color_pairs,
            (LevelColorPairs {
                { 0, QStringLiteral("red") }, { 1, QStringLiteral("blue") }, { 2, QStringLiteral("green") } }));
        // Updates values are outside the reset and keep what was set above; the next two lines put
        // them back by hand.
        QCOMPARE(Updates::skippedVersion, QStringLiteral("9.9.9"));
        QCOMPARE(Updates::checkOnStartup, false);
        Updates::skippedVersion.clear();
        Updates::checkOnStartup = true;
    }

    void defaultPathsResolve()
    {
        Settings::reset_to_defaults();
        const GetBaseNames names;
        // The database is placed in the user's writable folder, not in the resources.
        QCOMPARE(Settings::DB_PATH, names.get_writable_path(QStringLiteral("database.db")));
        QVERIFY(Settings::DB_PATH.endsWith(QStringLiteral("/brackenfold.tallymere/database.db")));
        QCOMPARE(Settings::LEVEL_LISTS.size(), 3);
        QVERIFY(Settings::LEVEL_LISTS.at(0).endsWith(
            QStringLiteral("lists/ref_lists/gsl_and_awl_1.0.0/1_gsl_1st_1000.txt")));
        QVERIFY(
            Settings::LEVEL_LISTS.at(2).endsWith(QStringLiteral("lists/ref_lists/gsl_and_awl_1.0.0/3_awl_570.txt")));
        QCOMPARE(
            Settings::LEVEL_LISTS_FOLDER, names.get_resource_path(QStringLiteral("lists/ref_lists/gsl_and_awl_1.0.0")));
        QCOMPARE(Settings::MASTER_LIST, names.get_writable_path(QStringLiteral("lists/master_list.txt")));
        // Resolving the writable path seeds the master list from its default, so the file exists
        // once the reset is done.
        QVERIFY(QFileInfo::exists(Settings::MASTER_LIST));
        QVERIFY(QFileInfo::exists(Settings::IGNORE_LIST_PATH));
    }

    void fieldsEnumerateTheModel()
    {
        const QList<ConfigField> fields = allConfigFields();
        QStringList keys;
        for (const ConfigField &field : fields)
            keys << field.key;
        // The four About keys come first, so index 4 below is the first Version key; the total is
        // 38 fields.
        QCOMPARE(keys.size(), 4 + 14 + 3 + 17);
        QCOMPARE(keys.first(), QStringLiteral("About.ORG_NAME"));
        QCOMPARE(keys.at(4), QStringLiteral("Version.APP_VERSION"));
        QVERIFY(keys.contains(QStringLiteral("Settings.TOKEN_DEFINITION")));
        QVERIFY(keys.contains(QStringLiteral("Updates.checkOnStartup")));
        QCOMPARE(keys.last(), QStringLiteral("Settings.level_color_pairs"));
        // removeDuplicates returns how many it removed; zero means every key is unique.
        QCOMPARE(keys.removeDuplicates(), 0);

        // A field refers to the live value: writing through it changes the model.
        for (const ConfigField &field : fields) {
            if (field.key == QLatin1String("Settings.DEFAULT_TAB")) {
                // The kind is checked first because std::get throws when the variant holds another
                // pointer type.
                QCOMPARE(field.kind(), ConfigKind::Integer);
                *std::get<int *>(field.ref) = 1;
            }
            if (field.key == QLatin1String("Version.PLATFORM_SUBDIRS")) {
                QCOMPARE(field.kind(), ConfigKind::TextMap);
                QCOMPARE(std::get<TextMap *>(field.ref)->value(QStringLiteral("macos_silicon")),
                    QStringLiteral("macos/silicon"));
            }
        }
        // Writing through the field's pointer changed the static value itself; reset then brings
        // back 0.
        QCOMPARE(Settings::DEFAULT_TAB, 1);
        Settings::reset_to_defaults();
        QCOMPARE(Settings::DEFAULT_TAB, 0);
    }

    void shippedIdentity()
    {
        QCOMPARE(About::APP_NAME, QStringLiteral("Tallymere"));
        QCOMPARE(About::ORG_NAME, QStringLiteral("Brackenfold"));
        // The version is the build's project version; the long form adds parts to it.
        QCOMPARE(Version::APP_VERSION, QStringLiteral(TALLYMERE_VERSION));
        QVERIFY(Version::APP_VERSION.count(QLatin1Char('.')) >= 1);
        QVERIFY(Version::APP_VERSION_LONG.startsWith(Version::APP_VERSION));
        // Three dots means the long form has four parts.
        QCOMPARE(Version::APP_VERSION_LONG.count(QLatin1Char('.')), 3);
        QVERIFY(Version::VERSION_CHECK_URL.startsWith(QStringLiteral("https://")));
        QVERIFY(
            Version::VERSION_CHECK_URL.endsWith(QStringLiteral("/software/tallymere/releases/latest_version.json")));
        QVERIFY(Version::VERSION_CHECK_URL_BETA.endsWith(
            QStringLiteral("/software/tallymere/releases/latest_version_beta.json")));
        QCOMPARE(Version::PLATFORM_EXTENSIONS.size(), 5);
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
