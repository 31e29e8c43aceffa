// The list of recent settings files: newest first, each file once, at most
// eight, and files that are gone dropped at the next change.
#include "settings/RecentSettingsFiles.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"

using namespace tallymere;

class TestRecentSettingsFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString write(const QString &name) { return TestSupport::writeFile(m_dir.path(), name, "{}"); }
    QString storage(const QString &name) const { return m_dir.filePath(QStringLiteral("config/") + name); }

private Q_SLOTS:
    // The list lies in the user's configuration folder, which the tests move.
    void defaultLocationFollowsTheConfigurationFolder()
    {
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("xdg-config")).toUtf8());
        QCOMPARE(RecentSettingsFiles::defaultLocation(),
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                + QStringLiteral("/brackenfold.tallymere/recent.conf"));
        QVERIFY(RecentSettingsFiles::defaultLocation().startsWith(m_dir.path()));
        QCOMPARE(RecentSettingsFiles().storagePath(), RecentSettingsFiles::defaultLocation());
    }

    void newestFirstEachOnceAtMostEight()
    {
        RecentSettingsFiles recent(storage(QStringLiteral("order.conf")));
        QVERIFY(recent.paths().isEmpty());
        QStringList files;
        for (int i = 1; i <= 10; ++i)
            files << write(QStringLiteral("courses/course%1.tlysettings").arg(i));
        for (const QString &file : files)
            QVERIFY(recent.add(file).isEmpty());
        QCOMPARE(recent.paths().size(), RecentSettingsFiles::kLimit);
        QCOMPARE(recent.paths().first(), files.at(9));
        QCOMPARE(recent.paths().last(), files.at(2));

        // Used again, under another spelling: moved to the top, listed once.
        const QString again = m_dir.filePath(QStringLiteral("courses/../courses/course5.tlysettings"));
        QVERIFY(recent.add(again).isEmpty());
        QCOMPARE(recent.paths(),
            (QStringList { files.at(4), files.at(9), files.at(8), files.at(7), files.at(6), files.at(5), files.at(3),
                files.at(2) }));
        // Another list on the same file sees the same entries.
        QCOMPARE(RecentSettingsFiles(storage(QStringLiteral("order.conf"))).paths(), recent.paths());
        QVERIFY(recent.remove(files.at(9)).isEmpty());
        QCOMPARE(recent.paths().size(), 7);
        QVERIFY(!recent.paths().contains(files.at(9)));
    }

    // A file that is gone stays listed (the menu shows it disabled) until the
    // list is next changed.
    void goneFilesLeaveAtTheNextChange()
    {
        RecentSettingsFiles recent(storage(QStringLiteral("gone.conf")));
        const QString kept = write(QStringLiteral("kept.tlysettings"));
        const QString gone = write(QStringLiteral("gone.tlysettings"));
        QVERIFY(recent.add(kept).isEmpty());
        QVERIFY(recent.add(gone).isEmpty());
        QVERIFY(QFile::remove(gone));
        QCOMPARE(recent.paths(), (QStringList { gone, kept }));
        const QString next = write(QStringLiteral("next.tlysettings"));
        QVERIFY(recent.add(next).isEmpty());
        QCOMPARE(recent.paths(), (QStringList { next, kept }));
    }

    // A list edited by hand: blanks, relative paths and repeats are skipped.
    void handEditedListIsCleaned()
    {
        const QString kept = write(QStringLiteral("hand.tlysettings"));
        const QString path = storage(QStringLiteral("hand.conf"));
        TestSupport::writeFile(QFileInfo(path).absolutePath(), QFileInfo(path).fileName(),
            "[General]\nrecentSettingsFiles=, relative.tlysettings, " + kept.toUtf8() + ", " + kept.toUtf8() + "\n");
        QCOMPARE(RecentSettingsFiles(path).paths(), QStringList { kept });
    }

    // A folder that cannot be written is reported, not ignored.
    void unwritableListIsReported()
    {
        const QString blocker = write(QStringLiteral("not-a-folder"));
        RecentSettingsFiles recent(blocker + QStringLiteral("/recent.conf"));
        const QString error = recent.add(write(QStringLiteral("any.tlysettings")));
        QVERIFY2(error.contains(QStringLiteral("could not be written")), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(TestRecentSettingsFiles)
#include "test_recentsettingsfiles.moc"
