/*
 * Tests the update check's decisions that need no network: version parsing and ordering, the
 * platform key chosen from system, architecture and the files in the install folder, manifest
 * parsing and verdicts, the on-disk cache and the daily schedule. init sets the Windows build
 * number to 2 before every test, and the platform-key and verdict rows depend on that as the local
 * Windows build. Manifests are written with single quotes, turned into JSON by json and parsed by
 * manifestOf, which ignores parse errors, so a malformed literal becomes an empty object.
 */
#include "config/Version.h"
#include "updates/PlatformKey.h"
#include "updates/ReleaseManifest.h"
#include "updates/ReleaseVersion.h"
#include "updates/UpdateCache.h"
#include "updates/UpdateSchedule.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace tallymere;

namespace
{
// JSON written with single quotes, which moc reads more safely than raw strings.
QByteArray json(const char *singleQuoted)
{
    // Every single quote becomes a double quote, so values written this way cannot contain an
    // apostrophe.
    return QByteArray(singleQuoted).replace('\'', '"');
}
QJsonObject manifestOf(const QByteArray &json)
{
    // A broken or non-object input gives an empty object rather than a failure.
    return QJsonDocument::fromJson(json).object();
}
} // namespace

// The decisions of the update check that need no network: versions, platform
// keys, the manifest's verdict, the cache and the daily schedule.
class TestReleaseManifest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // aboutBuildNumber changes this value to 7; setting it here before each test keeps every other
    // test independent of that.
    void init() { Version::APP_BUILD_WIN = 2; }

    void compareVersions_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("order");
        // order is -1, 0 or 1; a missing trailing zero counts as zero, so 2.3 equals 2.3.0.
        QTest::newRow("missing trailing zero") << "2.3"
                                               << "2.3.0" << 0;
        // Fields compare as numbers: 10 beats 9, where text order would put 2.10.0 first.
        QTest::newRow("numeric, not text") << "2.10.0"
                                           << "2.9.9" << 1;
        QTest::newRow("patch") << "2.3.0"
                               << "2.3.1" << -1;
        QTest::newRow("beta before release") << "2.4.0-beta1"
                                             << "2.4.0" << -1;
        QTest::newRow("alpha before beta") << "2.4a3"
                                           << "2.4b1" << -1;
        QTest::newRow("beta before rc") << "2.4.0.beta.9"
                                        << "2.4.0rc1" << -1;
        // Marker numbers compare as numbers and case is ignored, so beta2 comes before BETA10.
        QTest::newRow("marker number") << "2.4.0-beta2"
                                       << "2.4.0-BETA10" << -1;
        // Hyphen, dot and no separator all spell the same marker, so b1 equals -Beta.1.
        QTest::newRow("spellings agree") << "2.4.0b1"
                                         << "2.4.0-Beta.1" << 0;
        QTest::newRow("pre-release of a later release") << "2.4.0-alpha1"
                                                        << "2.3.9" << 1;
    }
    void compareVersions()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(int, order);
        const auto a = ReleaseVersion::parse(left);
        const auto b = ReleaseVersion::parse(right);
        QVERIFY2(a.ok() && b.ok(), qPrintable(a.error() + b.error()));
        QCOMPARE(a->compare(*b), order);
        // Swapping the sides must negate the result exactly, so compare has to return the three
        // values, not any signed number.
        QCOMPARE(b->compare(*a), -order);
    }

    void refuseVersions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("words") << "latest";
        QTest::newRow("trailing dot") << "2.3.";
        QTest::newRow("unknown marker") << "2.3.0-gamma1";
        // A field too long to hold as a number is refused rather than cut short.
        QTest::newRow("number too large") << "2.99999999999999999999999";
    }
    void refuseVersions()
    {
        QFETCH(QString, text);
        QVERIFY(!ReleaseVersion::parse(text).ok());
    }

    void platformKeys_data()
    {
        QTest::addColumn<int>("platform");
        QTest::addColumn<QString>("architecture");
        QTest::addColumn<bool>("uninstaller");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("build");
        // build is what local_build gives for the key: 2 from init for either Windows key, 1 for
        // the rest.
        QTest::newRow("windows installer") << int(Platform::Windows) << "x86_64" << true << "windows_installer" << 2;
        QTest::newRow("windows portable") << int(Platform::Windows) << "x86_64" << false << "windows_portable" << 2;
        QTest::newRow("mac intel") << int(Platform::MacOS) << "x86_64" << false << "macos_intel" << 1;
        QTest::newRow("mac arm64") << int(Platform::MacOS) << "arm64" << false << "macos_silicon" << 1;
        QTest::newRow("mac aarch64") << int(Platform::MacOS) << "AArch64" << false << "macos_silicon" << 1;
        QTest::newRow("linux") << int(Platform::Linux) << "x86_64" << false << "linux" << 1;
        // An unrecognised system falls back to the Windows portable key.
        QTest::newRow("other system") << int(Platform::Other) << "riscv" << false << "windows_portable" << 2;
    }
    void platformKeys()
    {
        QFETCH(int, platform);
        QFETCH(QString, architecture);
        QFETCH(bool, uninstaller);
        QFETCH(QString, key);
        QFETCH(int, build);
        QTemporaryDir dir;
        // An uninstaller file in the folder selects the installer key; any other file leaves the
        // portable key.
        QFile marker(dir.filePath(uninstaller ? QStringLiteral("unins000.exe") : QStringLiteral("tallymere.exe")));
        QVERIFY(marker.open(QIODevice::WriteOnly));
        // The architecture check ignores case, as the AArch64 row shows.
        const QString found = PlatformKey::platform_key({ Platform(platform), architecture, dir.path() });
        QCOMPARE(found, key);
        QCOMPARE(PlatformKey::local_build(found), build);
    }

    void aboutBuildNumber()
    {
        Version::APP_BUILD_WIN = 7;
        // Only Windows reports the build number set in Version; every other system reports 1.
        QCOMPARE(PlatformKey::get_platform_build_number(Platform::Linux, QStringLiteral("x86_64")), 1);
        QCOMPARE(PlatformKey::get_platform_build_number(Platform::Windows, QStringLiteral("x86_64")), 7);
        QCOMPARE(PlatformKey::get_platform_build_number(Platform::Other, QStringLiteral("x86_64")), 1);
    }

    void parseBody_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("ok");
        QTest::newRow("object") << QByteArray(json("{'version':'2.4.0'}")) << true;
        QTest::newRow("html error page") << QByteArray("<html>gateway</html>") << false;
        QTest::newRow("array") << QByteArray("[1,2]") << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("truncated") << QByteArray(json("{'version':'2.4")) << false;
    }
    void parseBody()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, ok);
        const auto parsed = ReleaseManifest::parse(body);
        QCOMPARE(parsed.ok(), ok);
        if (!ok)
            QVERIFY(parsed.error().startsWith(QStringLiteral("Data error: Invalid response from update server.\n")));
    }

    void verdicts_data()
    {
        QTest::addColumn<QByteArray>("manifest");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        using Kind = ReleaseManifest::Verdict::Kind;
        const QString win = QStringLiteral("windows_installer");
        const QString linux = QStringLiteral("linux");
        QTest::newRow("newer version") << QByteArray(json("{'version':'2.4.0','platforms':{'linux':{'url':'u'}}}"))
                                       << "2.3.0" << linux << int(Kind::UpdateAvailable) << "";
        // With equal versions, a Windows manifest build of 3 beats the local 2; a build of 2 does
        // not.
        QTest::newRow("same version, higher build on windows")
            << QByteArray(json("{'version':'2.3.0','platforms':{'windows_installer':{'build':3}}}")) << "2.3.0" << win
            << int(Kind::UpdateAvailable) << "";
        QTest::newRow("same version, same build")
            << QByteArray(json("{'version':'2.3.0','platforms':{'windows_installer':{'build':2}}}")) << "2.3.0" << win
            << int(Kind::NoUpdate) << "";
        // A version without a build is no update, even when it names the same version in another
        // spelling.
        QTest::newRow("same version, no build given")
            << QByteArray(json("{'version':'2.3','platforms':{'windows_installer':{'url':'u'}}}")) << "2.3.0" << win
            << int(Kind::NoUpdate) << "";
        // A build given as text counts as 1, which does not beat the local Linux build of 1.
        QTest::newRow("build not a whole number counts as 1")
            << QByteArray(json("{'version':'2.3.0','platforms':{'linux':{'build':'9'}}}")) << "2.3.0" << linux
            << int(Kind::NoUpdate) << "";
        // A missing or empty entry for this platform means no update, even for a much newer
        // version.
        QTest::newRow("no entry for this platform")
            << QByteArray(json("{'version':'9.0.0','platforms':{'windows_installer':{'build':3}}}")) << "2.3.0" << linux
            << int(Kind::NoUpdate) << "";
        QTest::newRow("empty entry") << QByteArray(json("{'version':'9.0.0','platforms':{'linux':{}}}")) << "2.3.0"
                                     << linux << int(Kind::NoUpdate) << "";
        QTest::newRow("release after its beta")
            << QByteArray(json("{'version':'2.4.0','platforms':{'linux':{'build':1}}}")) << "2.4.0-beta1" << linux
            << int(Kind::UpdateAvailable) << "";
        QTest::newRow("older version") << QByteArray(json("{'version':'2.2.9','platforms':{'linux':{'build':9}}}"))
                                       << "2.3.0" << linux << int(Kind::NoUpdate) << "";
        // Failed verdicts carry a message; for the other kinds it is empty.
        QTest::newRow("no version") << QByteArray(json("{'platforms':{'linux':{}}}")) << "2.3.0" << linux
                                    << int(Kind::Failed) << "Invalid version data from server.";
        QTest::newRow("empty version") << QByteArray(json("{'version':''}")) << "2.3.0" << linux << int(Kind::Failed)
                                       << "Invalid version data from server.";
        QTest::newRow("unparsable version") << QByteArray(json("{'version':'next'}")) << "2.3.0" << linux
                                            << int(Kind::Failed) << "Invalid version format: 'next' is not a version";
        QTest::newRow("platforms not an object")
            << QByteArray(json("{'version':'2.4.0','platforms':[1]}")) << "2.3.0" << linux << int(Kind::Failed)
            << "Error processing version data: \"platforms\" is not an object";
    }
    void verdicts()
    {
        QFETCH(QByteArray, manifest);
        QFETCH(QString, current);
        QFETCH(QString, key);
        QFETCH(int, kind);
        QFETCH(QString, message);
        const auto verdict
            = ReleaseManifest::evaluate(manifestOf(manifest), current, key, PlatformKey::local_build(key));
        QCOMPARE(int(verdict.kind), kind);
        QCOMPARE(verdict.message, message);
    }

    void cacheKeepsAnHourForTheSameKind()
    {
        QTemporaryDir dir;
        // The cache folder does not exist yet, so writing must create it.
        const UpdateCache cache(dir.filePath(QStringLiteral("a/cache")));
        const QDateTime saved(QDate(2026, 4, 20), QTime(10, 0));
        const QJsonObject manifest = manifestOf(json("{'version':'2.4.0','platforms':{'linux':{'size':512}}}"));
        QVERIFY(cache.write(manifest, false, saved).ok());

        // An entry lasts exactly an hour: it is returned at 3600 seconds and gone at 3601.
        QCOMPARE(cache.read(false, saved.addSecs(3600)), std::optional<QJsonObject>(manifest));
        QVERIFY(!cache.read(false, saved.addSecs(3601)));
        // A beta-check flag that differs from the saved one, or a read time before the save, gives
        // no entry.
        QVERIFY(!cache.read(true, saved.addSecs(60)));
        QVERIFY(!cache.read(false, saved.addSecs(-60)));

        QFile file(cache.file_path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        // The file is indented JSON holding the save time in ISO form and the beta flag beside the
        // data.
        QVERIFY2(text.contains("\n  \"cached_at\": \"2026-04-20T10:00:00\""), text.constData());
        QVERIFY(text.contains("\n  \"is_beta_check\": false"));
        file.close();

        cache.clear();
        QVERIFY(!QFile::exists(cache.file_path()));
        // Clearing a cache whose file is already gone must do no harm.
        cache.clear();
    }

    void brokenCacheIsNoEntry_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Unparsable text, an unreadable save time and non-object data each read as no entry
        // rather than an error.
        QTest::newRow("not json") << QByteArray("{{{");
        QTest::newRow("bad date") << QByteArray(json("{'cached_at':'yesterday','data':{'version':'2.4.0'}}"));
        QTest::newRow("data not an object") << QByteArray(json("{'cached_at':'2026-04-20T10:00:00','data':3}"));
    }
    void brokenCacheIsNoEntry()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const UpdateCache cache(dir.path());
        QFile file(cache.file_path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        // The read time is ten minutes after the stored save time, so age alone would not refuse
        // the entry.
        QVERIFY(!cache.read(false, QDateTime(QDate(2026, 4, 20), QTime(10, 10))));
    }

    void unwritableCacheFolderIsAnError()
    {
        QTemporaryDir dir;
        // A plain file takes the place of the cache folder, so the folder cannot be made and
        // writing must fail with a message.
        QFile blocker(dir.filePath(QStringLiteral("cache")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const Status saved = UpdateCache(blocker.fileName()).write({}, false, QDateTime::currentDateTime());
        QVERIFY(!saved.ok());
        QVERIFY(!saved.error().isEmpty());
    }

    void dailySchedule_data()
    {
        QTest::addColumn<QString>("last");
        QTest::addColumn<bool>("due");
        // Both an empty and an unreadable last check make a check due at once.
        QTest::newRow("never") << "" << true;
        QTest::newRow("unreadable") << "last tuesday" << true;
        QTest::newRow("an hour ago") << "2026-04-20T11:00:00" << false;
        // The current time is noon; exactly 24 hours since the last check is not yet due, one
        // second more is.
        QTest::newRow("exactly a day ago") << "2026-04-19T12:00:00" << false;
        QTest::newRow("a day and a second ago") << "2026-04-19T11:59:59" << true;
    }
    void dailySchedule()
    {
        QFETCH(QString, last);
        QFETCH(bool, due);
        QCOMPARE(UpdateSchedule::should_check(last, QDateTime(QDate(2026, 4, 20), QTime(12, 0))), due);
    }
};

QTEST_GUILESS_MAIN(TestReleaseManifest)
#include "test_releasemanifest.moc"
