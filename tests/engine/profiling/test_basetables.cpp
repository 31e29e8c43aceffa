/*
 * Checks the BaseTables rebuild entry points against a real store: rebuild_all at start-up,
 * rebuild_level_tables after the level lists change, and rebuild_ignore_words after the ignore
 * words change. Each test fills the global Settings, usually through ProfilingStore::build, runs
 * one rebuild and reads the resulting tables back with single-value queries. The checks pin the
 * order of the steps: the ignore set is built before level_lists, so it lands at the id after the
 * last level list, and level_colors is rebuilt before profile, so profile's default level is the
 * new out-of-list level. A store error leaves the colours and the tagged profile rows as they
 * were.
 */
#include "profiling/BaseTables.h"

#include "ProfilingFixture.h"

using namespace tallymere;

// The rebuilds of the base tables: what each one rebuilds, in which order,
// and what it reports.
class TestBaseTables : public QObject
{
    Q_OBJECT

    static int scalar(StoreConnection &connection, const QString &sql) { return connection.scalar(sql)->toInt(); }

    // The default level of profile, which it takes from level_colors when it is created.
    static int profileDefaultLevel(StoreConnection &connection)
    {
        const auto columns = connection.rows(QStringLiteral("PRAGMA table_info(profile)"));
        for (const Row &column : columns.value()) {
            if (column.value(QStringLiteral("name")).toString() == QLatin1String("level"))
                return column.value(QStringLiteral("dflt_value")).toInt();
        }
        // Returned only when profile has no level column, so a comparison with any expected level
        // fails.
        return -100;
    }

private Q_SLOTS:
    void init() { Settings::reset_to_defaults(); }

    void startUpBuildsEveryTableAndReportsUnreadableLists()
    {
        ProfilingStore store;
        const QString good = TestSupport::writeFile(store.dir.path(), QStringLiteral("good.txt"), "go\twent\n");
        const QString bad = TestSupport::writeFile(store.dir.path(), QStringLiteral("bad.txt"), "go \xff\n");
        const QString missingIgnore = store.dir.filePath(QStringLiteral("no-such-ignore.txt"));
        // The unreadable list still counts toward the numbering, which is why the ignore list
        // later sits at id 2.
        Settings::LEVEL_LISTS = { good, bad };
        Settings::MASTER_LIST.clear();
        Settings::IGNORE_LIST_PATH = missingIgnore;
        Settings::IGNORE_LIST_EXTRAS = { QStringLiteral("uh") };
        Settings::TARGET_FILES_PATHS = { QStringLiteral("/t/a.txt") };
        Settings::level_color_pairs = LevelColorScheme::levelColorPairs(2, true, QStringLiteral("black"));

        // report.ok() stays true although both the ignore file and one level list failed to read;
        // those failures are reported in their own lists.
        const BaseTablesReport report = BaseTables::rebuild_all(*store.connection);
        QVERIFY2(report.ok(), qPrintable(report.storeError));
        QCOMPARE(report.ignoreListErrors.size(), 1);
        QCOMPARE(report.ignoreListErrors.first().path, missingIgnore);
        QCOMPARE(report.levelListErrors.size(), 1);
        QCOMPARE(report.levelListErrors.first().path, bad);

        StoreConnection &con = *store.connection;
        // Two lists give levels up to 3: 0 and 1 for the lists, 2 for the ignore list, and 3 as
        // the out-of-list level that profile takes as its default.
        QCOMPARE(scalar(con, QStringLiteral("SELECT MAX(level) FROM level_colors")), 3);
        // rebuild_all also registers the target files from Settings in file_ids.
        QCOMPARE(scalar(con, QStringLiteral("SELECT COUNT(*) FROM file_ids WHERE file_path = '/t/a.txt'")), 1);
        // The ignore set was built before the level lists: uh is stored as the ignore list (level 2).
        QCOMPARE(scalar(con, QStringLiteral("SELECT list_id FROM level_lists WHERE type = 'uh'")), 2);
        // Only the good list's go and went sit at id 0.
        QCOMPARE(scalar(con, QStringLiteral("SELECT COUNT(*) FROM level_lists WHERE list_id = 0")), 2);
        QCOMPARE(scalar(con, QStringLiteral("SELECT COUNT(*) FROM profile")), 0);
        QCOMPARE(profileDefaultLevel(con), 3);
    }

    // Adding a list: the colours are rebuilt before profile, which takes the new out-of-list level.
    void levelTablesFollowTheNewLists()
    {
        ProfilingStore store;
        store.build({ "go\n" });
        StoreConnection &con = *store.connection;
        QCOMPARE(profileDefaultLevel(con), 2);
        // Tagging a text puts rows into profile, so the rebuild below can be seen to clear them.
        QVERIFY(
            tag_text(con, ProfileRequest::fromSettings(QStringLiteral("/t/a.txt"), QStringLiteral("go"), false)).ok());
        Settings::LEVEL_LISTS.append(TestSupport::writeFile(store.dir.path(), QStringLiteral("more.txt"), "walk\n"));
        Settings::level_color_pairs = LevelColorScheme::levelColorPairs(2, true, QStringLiteral("black"));

        // Rebuilds level_lists, level_colors and profile, but not the ignore set.
        const BaseTablesReport report = BaseTables::rebuild_level_tables(con);
        QVERIFY2(report.ok(), qPrintable(report.storeError));
        QCOMPARE(scalar(con, QStringLiteral("SELECT list_id FROM level_lists WHERE type = 'walk'")), 1);
        QCOMPARE(scalar(con, QStringLiteral("SELECT MAX(level) FROM level_colors")), 3);
        // profile is recreated empty with the new default 3, dropping the earlier tags.
        QCOMPARE(scalar(con, QStringLiteral("SELECT COUNT(*) FROM profile")), 0);
        QCOMPARE(profileDefaultLevel(con), 3);
    }

    // A store error stops the rebuild at its table: the colours and the profile rows stay as they were.
    void storeErrorStopsTheRebuild()
    {
        ProfilingStore store;
        store.build({ "go\n" });
        StoreConnection &con = *store.connection;
        QVERIFY(
            tag_text(con, ProfileRequest::fromSettings(QStringLiteral("/t/a.txt"), QStringLiteral("go"), false)).ok());
        // The trigger refuses only the new list's boom row, so the failure happens while
        // level_lists is rebuilt.
        QVERIFY(con.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON level_lists "
                                        "WHEN NEW.type = 'boom' BEGIN SELECT RAISE(ABORT, 'boom refused'); END"))
                    .ok());
        Settings::LEVEL_LISTS.append(TestSupport::writeFile(store.dir.path(), QStringLiteral("boom.txt"), "boom\n"));
        Settings::level_color_pairs = LevelColorScheme::levelColorPairs(2, true, QStringLiteral("black"));

        const BaseTablesReport report = BaseTables::rebuild_level_tables(con);
        QVERIFY(!report.ok());
        QVERIFY2(report.storeError.contains(QStringLiteral("boom refused")), qPrintable(report.storeError));
        // The colours still stop at 2 and the tagged row remains, so the steps after level_lists
        // did not run, and go is still stored because that step was undone.
        QCOMPARE(scalar(con, QStringLiteral("SELECT MAX(level) FROM level_colors")), 2);
        QCOMPARE(scalar(con, QStringLiteral("SELECT COUNT(*) FROM profile WHERE file_offset > 0")), 1);
        QCOMPARE(scalar(con, QStringLiteral("SELECT COUNT(*) FROM level_lists WHERE type = 'go'")), 1);
    }

    void ignoreWordsRebuildTheSetThenTheLevelLists()
    {
        ProfilingStore store;
        store.build({ "go\n" });
        Settings::IGNORE_LIST_EXTRAS = { QStringLiteral("zebra") };
        // Rebuilds the set from the extras and then level_lists, where zebra goes to id 1, one
        // past the single level list.
        const BaseTablesReport report = BaseTables::rebuild_ignore_words(*store.connection);
        QVERIFY(report.ok());
        QCOMPARE(Settings::IGNORE_LIST, WordSet { QStringLiteral("zebra") });
        QCOMPARE(scalar(*store.connection, QStringLiteral("SELECT list_id FROM level_lists WHERE type = 'zebra'")), 1);
    }
};

QTEST_GUILESS_MAIN(TestBaseTables)
#include "test_basetables.moc"
