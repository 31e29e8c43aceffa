// The list of recent settings files: newest first, each file once, at most
// eight, and files that are gone dropped at the next change.
#include "settings/RecentSettingsFiles.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "NamedPipe.h"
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

    // A list file of many thousands of entries (not one this program wrote)
    // gives its first eight distinct files, taken in one pass: each entry is
    // looked at once and the reading stops at the eighth file.
    void longListGivesItsFirstEntries()
    {
        QStringList first;
        for (int i = 1; i <= RecentSettingsFiles::kLimit; ++i)
            first << write(QStringLiteral("long/c%1.tlysettings").arg(i));
        QByteArray entries = first.first().toUtf8() + ", " + first.first().toUtf8();
        for (const QString &file : first.mid(1))
            entries += ", " + file.toUtf8();
        // 300,000 distinct entries after them: a list compared with every
        // entry before it would take hours.
        for (int i = 0; i < 300'000; ++i)
            entries += ", /r/" + QByteArray::number(i);
        const QString path = storage(QStringLiteral("long.conf"));
        TestSupport::writeFile(QFileInfo(path).absolutePath(), QFileInfo(path).fileName(),
            "[General]\nrecentSettingsFiles=" + entries + "\n");
        QVERIFY(QFileInfo(path).size() < RecentSettingsFiles::kMaxStorageBytes);
        RecentSettingsFiles recent(path);
        QCOMPARE(recent.paths(), first);
        // A change writes the short list back.
        const QString added = write(QStringLiteral("long/added.tlysettings"));
        QVERIFY(recent.add(added).isEmpty());
        QCOMPARE(recent.paths(), QStringList { added } + first.mid(0, RecentSettingsFiles::kLimit - 1));
        QVERIFY(QFileInfo(path).size() < 4096);
    }

    // The list's file is read only when it is a regular file of a bounded
    // size: a named pipe would block the reading (and the window) for good,
    // a device would never end it. Each is reported, and a change leaves a
    // special file alone but replaces a file too large to read.
    void unusableListFileIsReported_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("named pipe") << QStringLiteral("pipe") << QStringLiteral("is not a regular file (a named pipe)")
                                    << false;
        QTest::newRow("device") << QStringLiteral("device") << QStringLiteral("is not a regular file (a device)")
                                << false;
        QTest::newRow("folder") << QStringLiteral("folder") << QStringLiteral("is a folder, not a file") << false;
        QTest::newRow("too large") << QStringLiteral("large") << QStringLiteral("is larger than 4 MiB") << true;
    }

    void unusableListFileIsReported()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QFETCH(bool, replaced);
        const QString path = storage(kind + QStringLiteral(".conf"));
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        std::unique_ptr<NamedPipe> pipe;
        if (kind == QLatin1String("pipe")) {
            pipe = std::make_unique<NamedPipe>(path);
            QVERIFY(pipe->made());
        } else if (kind == QLatin1String("device")) {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else {
            QFile large(path);
            QVERIFY(large.open(QIODevice::WriteOnly));
            QVERIFY(large.resize(RecentSettingsFiles::kMaxStorageBytes + 1));
        }
        RecentSettingsFiles recent(path);
        const Result<QStringList> listed = recent.read();
        QVERIFY(!listed.ok());
        QCOMPARE(listed.error(),
            QStringLiteral("The list of recent settings files could not be read: %1 %2.").arg(path, reason));
        QVERIFY(recent.paths().isEmpty());

        const QString added = write(QStringLiteral("any.tlysettings"));
        const QString error = recent.add(added);
        if (replaced) {
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QCOMPARE(recent.paths(), QStringList { added });
        } else {
            QCOMPARE(error,
                QStringLiteral("The list of recent settings files could not be written: %1 %2.").arg(path, reason));
        }
        if (pipe)
            QCOMPARE(pipe->readers(), 0);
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
