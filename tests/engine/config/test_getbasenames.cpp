/*
 * Tests GetBaseNames path resolution against a fake environment built inside a temporary folder,
 * with "res" standing in for the resources and "home" for the user's home. Each test builds an
 * Environment through env(), choosing the platform, the XDG data home and the installed flag, and
 * init() rebuilds the folders and seed files before every test so no test sees another's
 * leftovers. The cases cover the support folder on each platform, folder creation when installed,
 * seeding of writable files and folders from the resources, the Windows layout, locating an
 * installed resource folder, and the real program finding its shipped resources.
 */
#include "config/GetBaseNames.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"

using namespace tallymere;

class TestGetBaseNames : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object; init() clears and refills it before every test, so the
    // seed files are fresh each time.
    QTemporaryDir m_dir;
    QString m_resources;
    QString m_home;

    // A nullopt xdg means the variable is unset, which the tests keep apart from a set but blank
    // value.
    GetBaseNames::Environment env(
        Platform platform, std::optional<QString> xdg = std::nullopt, bool installed = false) const
    {
        GetBaseNames::Environment e;
        e.platform = platform;
        e.resourceBase = m_resources;
        e.installed = installed;
        e.home = m_home;
        e.xdgDataHome = std::move(xdg);
        return e;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_resources = m_dir.filePath(QStringLiteral("res"));
        m_home = m_dir.filePath(QStringLiteral("home"));
        // removeRecursively deletes the temporary folder itself as well, and mkpath below
        // recreates it along with home.
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_home);
        // These seed files are the defaults that get_writable_path copies; the tab in the text
        // checks the copy is byte for byte.
        TestSupport::writeFile(m_resources, QStringLiteral("lists/master_list.txt"), "go\tgoes\n");
        TestSupport::writeFile(m_resources, QStringLiteral("cache/a.json"), "{}");
        TestSupport::writeFile(m_resources, QStringLiteral("cache/sub/b.json"), "[]");
    }

    void supportFolder_data()
    {
        QTest::addColumn<int>("platform");
        QTest::addColumn<QString>("xdg");
        QTest::addColumn<bool>("xdgSet");
        QTest::addColumn<QString>("expected"); // "HOME" and "RES" stand for the two folders

        // With XDG unset, Linux falls back to the user's .local/share folder.
        QTest::newRow("linux unset") << int(Platform::Linux) << QString() << false
                                     << QStringLiteral("HOME/.local/share/brackenfold.tallymere/database.db");
        // A value of only spaces and tabs is treated as if XDG were unset.
        QTest::newRow("linux blank") << int(Platform::Linux) << QStringLiteral("  \t ") << true
                                     << QStringLiteral("HOME/.local/share/brackenfold.tallymere/database.db");
        // Surrounding spaces are trimmed before the value is used as the data folder.
        QTest::newRow("linux xdg padded") << int(Platform::Linux) << QStringLiteral(" /data/x ") << true
                                          << QStringLiteral("/data/x/brackenfold.tallymere/database.db");
        // macOS ignores XDG even when it is set.
        QTest::newRow("macos") << int(Platform::MacOS) << QStringLiteral("/ignored") << true
                               << QStringLiteral("HOME/Library/Application Support/brackenfold.tallymere/database.db");
        QTest::newRow("windows") << int(Platform::Windows) << QString() << false << QStringLiteral("RES/database.db");
        // An unknown platform gives an empty path.
        QTest::newRow("other") << int(Platform::Other) << QString() << false << QString();
    }

    void supportFolder()
    {
        QFETCH(int, platform);
        QFETCH(QString, xdg);
        QFETCH(bool, xdgSet);
        QFETCH(QString, expected);
        // xdgSet decides between unset and set, since the rows "linux unset" and "linux blank"
        // both hold a usable string.
        const GetBaseNames names(env(Platform(platform), xdgSet ? std::optional<QString>(xdg) : std::nullopt));
        // The data rows are built before init() sets the folders, so they carry placeholders that
        // are swapped for the real paths here.
        expected.replace(QStringLiteral("HOME"), m_home).replace(QStringLiteral("RES"), m_resources);
        QCOMPARE(names.get_application_support_path(QStringLiteral("database.db")), expected);
    }

    void installedCreatesTheContainingFolder()
    {
        const QString xdg = m_dir.filePath(QStringLiteral("xdg"));
        const GetBaseNames uninstalled(env(Platform::Linux, xdg, false));
        const QString path = uninstalled.get_application_support_path(QStringLiteral("deep/file.txt"));
        // Without the installed flag, only a path is returned and no folder is made.
        QVERIFY(!QFileInfo::exists(QFileInfo(path).path()));

        const GetBaseNames installed(env(Platform::Linux, xdg, true));
        // Installed mode gives the same path but also creates its containing folder, "deep" here,
        // and not the file itself.
        QCOMPARE(installed.get_application_support_path(QStringLiteral("deep/file.txt")), path);
        QVERIFY(QFileInfo(QFileInfo(path).path()).isDir());
        QVERIFY(!QFileInfo::exists(path));
        // Even with no name given, installed mode creates the application's own folder under XDG.
        installed.get_application_support_path();
        QVERIFY(QFileInfo(xdg + QStringLiteral("/brackenfold.tallymere")).isDir());
    }

    void writableFileIsSeededOnceAndNeverOverwritten()
    {
        const QString xdg = m_dir.filePath(QStringLiteral("xdg"));
        const GetBaseNames names(env(Platform::Linux, xdg));
        const QString source = m_resources + QStringLiteral("/lists/master_list.txt");
        // Ten days back, so a copy that kept the source's time can be told apart from one freshly
        // written.
        const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-10);
        {
            QFile f(source);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(old, QFileDevice::FileModificationTime));
        }
        const QString path = names.get_writable_path(QStringLiteral("lists/master_list.txt"));
        QCOMPARE(path, xdg + QStringLiteral("/brackenfold.tallymere/lists/master_list.txt"));
        QFile copy(path);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), QByteArray("go\tgoes\n"));
        copy.close();
        // The seeded copy keeps the default's modification time; comparing whole seconds sidesteps
        // differences in file time precision.
        QCOMPARE(QFileInfo(path).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch());

        // The user's copy survives a newer default.
        TestSupport::writeFile(xdg, QStringLiteral("brackenfold.tallymere/lists/master_list.txt"), "mine\n");
        TestSupport::writeFile(m_resources, QStringLiteral("lists/master_list.txt"), "newer default\n");
        // A second call returns the same path and leaves the existing file alone, though the
        // default has changed.
        QCOMPARE(names.get_writable_path(QStringLiteral("lists/master_list.txt")), path);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), QByteArray("mine\n"));
    }

    void writableFileWithoutDefault()
    {
        const QString xdg = m_dir.filePath(QStringLiteral("xdg"));
        const GetBaseNames names(env(Platform::Linux, xdg));
        // With no default in the resources, nothing is copied: the file is absent but its folders
        // are made.
        const QString path = names.get_writable_path(QStringLiteral("new/place/database.db"));
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(QFileInfo(QFileInfo(path).path()).isDir());
    }

    void writableFolderIsCopiedOnEveryCall()
    {
        const QString xdg = m_dir.filePath(QStringLiteral("xdg"));
        const GetBaseNames names(env(Platform::Linux, xdg));
        // A folder default is copied whole, subfolders included.
        const QString cache = names.get_writable_path(QStringLiteral("cache"));
        QVERIFY(QFileInfo::exists(cache + QStringLiteral("/a.json")));
        QVERIFY(QFileInfo::exists(cache + QStringLiteral("/sub/b.json")));
        TestSupport::writeFile(cache, QStringLiteral("a.json"), "changed");
        names.get_writable_path(QStringLiteral("cache"));
        QFile a(cache + QStringLiteral("/a.json"));
        QVERIFY(a.open(QIODevice::ReadOnly));
        // Unlike a file, a folder is copied again on every call, so the change to a.json is
        // overwritten by the default.
        QCOMPARE(a.readAll(), QByteArray("{}"));
        // A folder without a default is created empty.
        QVERIFY(QFileInfo(names.get_writable_path(QStringLiteral("other"))).isDir());
    }

    void windowsWritesInsideTheResources()
    {
        const GetBaseNames names(env(Platform::Windows));
        const QString path = names.get_writable_path(QStringLiteral("lists/master_list.txt"));
        // On Windows the writable path is the resource path itself, and nothing is copied.
        QCOMPARE(path, m_resources + QStringLiteral("/lists/master_list.txt"));
        QCOMPARE(names.get_writable_path(QStringLiteral("database.db")), m_resources + QStringLiteral("/database.db"));
        // A name with no default is not created there either.
        QVERIFY(!QFileInfo::exists(m_resources + QStringLiteral("/database.db")));
    }

    void installedLayout()
    {
        const QString prefix = m_dir.filePath(QStringLiteral("prefix"));
        QDir().mkpath(prefix + QStringLiteral("/bin"));
        // With neither layout present, the result is empty.
        QCOMPARE(GetBaseNames::installedResourceFolder(prefix + QStringLiteral("/bin")), QString());
        QDir().mkpath(prefix + QStringLiteral("/share/tallymere/app_resources"));
        // From a bin folder, the resources are found under share/tallymere/app_resources beside
        // it.
        QCOMPARE(GetBaseNames::installedResourceFolder(prefix + QStringLiteral("/bin")),
            prefix + QStringLiteral("/share/tallymere/app_resources"));
        // A bundle keeps its resources beside the program.
        QDir().mkpath(prefix + QStringLiteral("/bundle/app_resources"));
        QCOMPARE(GetBaseNames::installedResourceFolder(prefix + QStringLiteral("/bundle")),
            prefix + QStringLiteral("/bundle/app_resources"));
    }

    void runningProgramFindsTheResources()
    {
        // Default-constructed, it reads the real environment, so this test depends on the build's
        // shipped resources.
        const GetBaseNames names;
        QVERIFY(QFileInfo(names.get_resource_path(QStringLiteral("lists/ref_lists/gsl_and_awl_1.0.0/3_awl_570.txt")))
                    .isFile());
        QVERIFY(QFileInfo(names.get_resource_path(QStringLiteral("icons/Tallymere.png"))).isFile());
        // Returned paths use forward slashes only.
        QVERIFY(!names.get_resource_path().contains(QLatin1Char('\\')));
    }
};

QTEST_GUILESS_MAIN(TestGetBaseNames)
#include "test_getbasenames.moc"
