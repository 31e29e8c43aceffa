/*
 * Exercises the level-list export. readLevelListFiles groups the rows of a level_lists table into
 * one file per list, in the layout that levelListLayout picks. writeLevelListFiles then writes
 * those files into a folder with the platform's line ends. The tests cover both layouts, the
 * refusal of lists whose file names would collide, an empty or missing table, and a folder that
 * cannot be written. A refused write must leave the folder exactly as it was.
 */
#include "formats/LevelListExport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"

using namespace tallymere;

class TestLevelListExport : public QObject
{
    Q_OBJECT

    // level_lists as the list loader leaves it: forms of a family in stored order.
    static void fill(StoreConnection &store)
    {
        QVERIFY(
            store
                .exec(QStringLiteral("CREATE TABLE level_lists (type TEXT NOT NULL, pos TEXT, headword TEXT NOT NULL, "
                                     "list_id INTEGER NOT NULL, list_name TEXT NOT NULL, list_path TEXT NOT NULL)"))
                .ok());
        // Each entry is form, headword, list_id and list_name. There are three lists, the third
        // named ignore_list. In list 0, Zebra is stored after apple, yet the expected files write
        // it first.
        const char *entries[][4] = {
            { "abandon", "abandon", "0", "level.1" },
            { "abandoned", "abandon", "0", "level.1" },
            { "abandoning", "abandon", "0", "level.1" },
            { "apple", "apple", "0", "level.1" },
            { "Zebra", "Zebra", "0", "level.1" },
            { "go", "go", "1", "second" },
            { "went", "go", "1", "second" },
            { "uh", "uh", "2", "ignore_list" },
        };
        for (const auto &entry : entries) {
            // list_id is bound as an integer parsed from the text, and every row shares one
            // list_path.
            QVERIFY(store
                        .exec(QStringLiteral("INSERT INTO level_lists VALUES (?, NULL, ?, ?, ?, ?)"),
                            { QVariant(QString::fromUtf8(entry[0])), QVariant(QString::fromUtf8(entry[1])),
                                QVariant(QString::fromUtf8(entry[2]).toInt()), QVariant(QString::fromUtf8(entry[3])),
                                QVariant(QStringLiteral("/lists/x.txt")) })
                        .ok());
        }
    }

private Q_SLOTS:
    void layouts_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("ignore");
        // rows: one line per headword, holding the headword and then its forms, tab-separated.
        // Headwords come in code-point order, so Z sorts before a, and forms keep their stored
        // order.
        QTest::newRow("rows") << QStringLiteral("rows")
                              << QStringLiteral("Zebra\tZebra\nabandon\tabandon\tabandoned\tabandoning\napple\tapple\n")
                              << QStringLiteral("go\tgo\twent\n") << QStringLiteral("uh\tuh\n");
        // trees: the headword alone on a line, then each form on its own tab-indented line. A
        // headword whose only form is itself, like Zebra or uh, gets no indented line, while
        // abandon lists itself among its forms.
        QTest::newRow("trees") << QStringLiteral("trees")
                               << QStringLiteral("Zebra\nabandon\n\tabandon\n\tabandoned\n\tabandoning\napple\n")
                               << QStringLiteral("go\n\tgo\n\twent\n") << QStringLiteral("uh\n");
    }

    void layouts()
    {
        QFETCH(QString, layout);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, ignore);
        QTemporaryDir dir;
        auto store = TestSupport::openStore(dir);
        fill(*store);
        const auto files = readLevelListFiles(*store, *levelListLayout(layout));
        QVERIFY(files.ok());
        // One file per list_id, the ignore list included.
        QCOMPARE(files->size(), 3);
        const QString out = dir.filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(out));
        // A longer file already at a target name must be replaced whole, with none of its old
        // bytes left at the end.
        TestSupport::writeFile(out, QStringLiteral("second.txt"), "an older, longer file that is replaced\n");
        QVERIFY(writeLevelListFiles(out, files.value(), Platform::Linux).ok());
        QCOMPARE(TestSupport::readText(out + QStringLiteral("/level.1.txt")), first);
        QCOMPARE(TestSupport::readText(out + QStringLiteral("/second.txt")), second);
        QCOMPARE(TestSupport::readText(out + QStringLiteral("/ignore_list.txt")), ignore);
        // Exactly three files, so nothing else is left behind in the folder.
        QCOMPARE(QDir(out).entryList(QDir::Files).size(), 3);

        // Writing again for Windows replaces the same files with CRLF line ends.
        QVERIFY(writeLevelListFiles(out, files.value(), Platform::Windows).ok());
        QCOMPARE(TestSupport::readText(out + QStringLiteral("/second.txt")),
            QString(second).replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
    }

    // Two lists that would be written to one file: nothing is written, and the message names both.
    void clashingNamesAreRefused_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<int>("platform");
        QTest::addColumn<QString>("message");
        QTest::newRow("same name") << QStringList { QStringLiteral("/a/core.txt"), QStringLiteral("/b/extra.txt"),
            QStringLiteral("/b/core.txt") }
                                   << int(Platform::Linux)
                                   << QStringLiteral("the lists '/a/core.txt' and '/b/core.txt' would both be "
                                                     "written to core.txt");
        // The second entry, whose base name is ignore_list, is reported as the ignore words rather
        // than by its path.
        QTest::newRow("named like the ignore list")
            << QStringList { QStringLiteral("/a/ignore_list.txt"), QStringLiteral("ignore_list") }
            << int(Platform::Linux)
            << QStringLiteral("the lists '/a/ignore_list.txt' and the ignore words would both be written to "
                              "ignore_list.txt");
        // On Windows the two names differ only in case, so they count as one file.
        QTest::newRow("case differs where names ignore it")
            << QStringList { QStringLiteral("/a/Core.txt"), QStringLiteral("/b/core.txt") } << int(Platform::Windows)
            << QStringLiteral("the lists '/a/Core.txt' and '/b/core.txt' would both be written to core.txt");
    }

    void clashingNamesAreRefused()
    {
        QFETCH(QStringList, paths);
        QFETCH(int, platform);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QList<LevelListFile> files;
        // Each file gets its list position as id, the path's complete base name as list name, and
        // the single form go.
        for (const QString &path : std::as_const(paths))
            files.append({ files.size(), QFileInfo(path).completeBaseName(), { QStringLiteral("go") }, path });
        // This file is written beforehand under the last list's name. After the refusal it must be
        // the only file and unchanged, which shows the clash is found before anything is written.
        const QString kept = files.last().listName + QStringLiteral(".txt");
        TestSupport::writeFile(dir.path(), kept, "kept\n");
        const Status status = writeLevelListFiles(dir.path(), files, Platform(platform));
        QVERIFY(!status.ok());
        // The error is the clash message followed by a fixed suffix that asks the user to rename a
        // list file.
        QCOMPARE(status.error(), message + QStringLiteral("; nothing was written (rename one of the list files)"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList { kept });
        QCOMPARE(TestSupport::readText(dir.filePath(kept)), QStringLiteral("kept\n"));
        // Names that differ only in case are two files where the system tells them apart.
        if (Platform(platform) == Platform::Windows)
            QVERIFY(checkLevelListFileNames(files, Platform::Linux).ok());
    }

    void emptyTableAndErrors()
    {
        QTemporaryDir dir;
        auto store = TestSupport::openStore(dir);
        QVERIFY(!readLevelListFiles(*store, LevelListLayout::Rows).ok()); // no table: the store's error
        QVERIFY(
            store
                ->exec(QStringLiteral("CREATE TABLE level_lists (type TEXT NOT NULL, pos TEXT, headword TEXT NOT NULL, "
                                      "list_id INTEGER NOT NULL, list_name TEXT NOT NULL, list_path TEXT NOT NULL)"))
                .ok());
        // A table with no rows reads as success with no files.
        const auto none = readLevelListFiles(*store, LevelListLayout::Trees);
        QVERIFY(none.ok());
        QVERIFY(none->isEmpty());
        // Layout names match case-sensitively, so Rows gives no layout.
        QVERIFY(!levelListLayout(QStringLiteral("Rows")));

        // Called without a platform. Writing into a folder that does not exist fails, and the
        // error names the file being written.
        const Status status = writeLevelListFiles(dir.filePath(QStringLiteral("missing")),
            { { 0, QStringLiteral("one"), { QStringLiteral("go") }, QStringLiteral("/lists/one.txt") } });
        QVERIFY(!status.ok());
        QVERIFY(status.error().contains(QStringLiteral("one.txt")));
    }
};

QTEST_GUILESS_MAIN(TestLevelListExport)
#include "test_levellistexport.moc"
