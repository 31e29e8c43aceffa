/*
 * Checks how CreateLevelListTable turns level-list files, an optional master list and the ignore
 * set into level_lists rows, and how CreateIgnoreList builds that ignore set from a file plus
 * extra words. Each test sets the global Settings, writes list files into the shared temporary
 * directory, opens a store there and calls start(), then reads the table back through storedRows.
 * Because Settings is global, init resets it before every test. start() stores whatever
 * Settings::IGNORE_LIST holds when it is called, so the ignore set has to be built or assigned
 * before the rebuild.
 */
#include "config/Settings.h"
#include "lists/CreateIgnoreList.h"
#include "lists/CreateLevelListTable.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"

using namespace tallymere;

// One temporary directory serves every test, and each test opens its own database file name in it,
// so stores from earlier tests never mix.
class TestLevelListTable : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // The rows of level_lists as "type>headword@list_id" in table order.
    static QStringList storedRows(StoreConnection &connection)
    {
        QStringList rows;
        // Ordering by rowid gives insertion order, which the expected lists encode: a form keeps
        // the place where it was first inserted even when a later line changes its headword.
        const auto stored = connection.rows(QStringLiteral("SELECT * FROM level_lists ORDER BY rowid"));
        for (const Row &row : stored.value()) {
            rows.append(row.value(QStringLiteral("type")).toString() + QLatin1Char('>')
                + row.value(QStringLiteral("headword")).toString() + QLatin1Char('@')
                + row.value(QStringLiteral("list_id")).toString());
        }
        return rows;
    }

    QString write(const QString &name, const QByteArray &bytes)
    {
        // Returns the full path of the written file, which tests later compare with list_path and
        // with the paths in read errors.
        return TestSupport::writeFile(m_dir.path(), name, bytes);
    }

private Q_SLOTS:
    void init()
    {
        // After the reset the master list, the ignore path and the ignore set are cleared, so no
        // test reads a list file or an ignore set it did not set up itself.
        Settings::reset_to_defaults();
        Settings::MASTER_LIST.clear();
        Settings::IGNORE_LIST_PATH.clear();
        Settings::IGNORE_LIST.clear();
    }

    void fileLayout_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<bool>("ignoreCase");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("forms of a family, lower-cased")
            << QByteArray("Go\tGoes\tWent\n") << true
            << QStringList { QStringLiteral("go>go@0"), QStringLiteral("goes>go@0"), QStringLiteral("went>go@0") };
        QTest::newRow("case kept") << QByteArray("Go\tWent") << false
                                   << QStringList { QStringLiteral("Go>Go@0"), QStringLiteral("Went>Go@0") };
        // a\tx then c\tx: x is first inserted after a, so its row stays second, but the later line
        // gives it headword c.
        QTest::newRow("later line decides, first place kept")
            << QByteArray("a\tx\nb\nc\tx\n") << true
            << QStringList { QStringLiteral("a>a@0"), QStringLiteral("x>c@0"), QStringLiteral("b>b@0"),
                   QStringLiteral("c>c@0") };
        // Spaces after runs are trimmed, a line holding only spaces and a tab is skipped like an
        // empty one, and the CR LF after walk is stripped.
        QTest::newRow("trailing spaces go, blank lines are skipped")
            << QByteArray("run\truns   \n \t \n\nwalk\r\n") << true
            << QStringList { QStringLiteral("run>run@0"), QStringLiteral("runs>run@0"), QStringLiteral("walk>walk@0") };
        // The empty first field still counts as both a type and the headword, so the first row is
        // >@0 and the other forms join the empty headword.
        QTest::newRow("a leading tab gives an empty headword")
            << QByteArray("\tgoes\twent\n") << true
            << QStringList { QStringLiteral(">@0"), QStringLiteral("goes>@0"), QStringLiteral("went>@0") };
        // The byte order mark is dropped rather than kept in front of one, and a lone CR splits
        // lines just as CR LF does.
        QTest::newRow("byte order mark, CR and CR LF line ends")
            << QByteArray("\xef\xbb\xbfone\rtwo\r\nthree") << true
            << QStringList { QStringLiteral("one>one@0"), QStringLiteral("two>two@0"),
                   QStringLiteral("three>three@0") };
        // The expected output ends the first form in a final-form sigma and turns the second form
        // into two code points, i plus a combining dot, so lowering works on whole strings rather
        // than character by character.
        QTest::newRow("Unicode lower-casing of a line")
            << QByteArray("\xce\x9f\xce\x94\xce\x9f\xce\xa3\t\xc4\xb0\n") << true
            << QStringList { QStringLiteral("\u03BF\u03B4\u03BF\u03C2>\u03BF\u03B4\u03BF\u03C2@0"),
                   QStringLiteral("i\u0307>\u03BF\u03B4\u03BF\u03C2@0") };
    }

    void fileLayout()
    {
        QFETCH(QByteArray, list);
        QFETCH(bool, ignoreCase);
        QFETCH(QStringList, rows);
        Settings::IGNORE_CASE = ignoreCase;
        // Only one list is configured, so every row carries list_id 0.
        Settings::LEVEL_LISTS = { write(QStringLiteral("level.txt"), list) };
        auto connection = TestSupport::openStore(m_dir, QStringLiteral("layout.db"));
        CreateLevelListTable table(*connection);
        // The spies are attached before start() so each emission is counted; one list gives
        // exactly one progress, one time and one finished signal.
        QSignalSpy progress(&table, &Notifier::signalProgress);
        QSignalSpy time(&table, &Notifier::signalTime);
        QSignalSpy finished(&table, &Notifier::signalFinished);
        const auto errors = table.start();
        QVERIFY(errors.ok());
        QVERIFY(errors->isEmpty());
        QCOMPARE(storedRows(*connection), rows);
        QCOMPARE(progress.size(), 1);
        QCOMPARE(time.size(), 1);
        QCOMPARE(finished.size(), 1);
        // list_name is the file's base name without its extension, list_path the full path written
        // above, and pos stays null for level-list rows.
        const Row first = connection->rows(QStringLiteral("SELECT * FROM level_lists LIMIT 1"))->first();
        QCOMPARE(first.value(QStringLiteral("list_name")).toString(), QStringLiteral("level"));
        QCOMPARE(first.value(QStringLiteral("list_path")).toString(), Settings::LEVEL_LISTS.first());
        QVERIFY(first.value(QStringLiteral("pos")).isNull());
    }

    void masterList_data()
    {
        QTest::addColumn<QByteArray>("master");
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("master family joins under its headword")
            << QByteArray("go\tgoes\tgoing\tgone\twent\n") << QByteArray("go\twent\n")
            << QStringList { QStringLiteral("go>go@0"), QStringLiteral("goes>go@0"), QStringLiteral("going>go@0"),
                   QStringLiteral("gone>go@0"), QStringLiteral("went>go@0") };
        // The master makes went the headword of go; wending is not in the master, so it keeps go,
        // the headword of its own list line.
        QTest::newRow("unknown forms keep the list headword")
            << QByteArray("went\tgo\n") << QByteArray("go\twent\twending\n")
            << QStringList { QStringLiteral("go>went@0"), QStringLiteral("went>went@0"),
                   QStringLiteral("wending>go@0") };
        // Two master lines share headword be: was, placed first from the list, then pulls in be
        // and is, with is stored once though both lines hold it; the x and y lines add nothing.
        QTest::newRow("families of one headword merge in file order")
            << QByteArray("be\tis\nx\ny\nbe\twas\tis\n") << QByteArray("was\n")
            << QStringList { QStringLiteral("was>be@0"), QStringLiteral("be>be@0"), QStringLiteral("is>be@0") };
        // Only the level list is lowered under IGNORE_CASE; the capital master forms never equal
        // go or went, so the list's own family is stored unchanged.
        QTest::newRow("capital master list matches no lower-cased form")
            << QByteArray("GO\tWENT\n") << QByteArray("go\twent\n")
            << QStringList { QStringLiteral("go>go@0"), QStringLiteral("went>go@0") };
    }

    void masterList()
    {
        QFETCH(QByteArray, master);
        QFETCH(QByteArray, list);
        QFETCH(QStringList, rows);
        Settings::IGNORE_CASE = true;
        Settings::MASTER_LIST = write(QStringLiteral("master.txt"), master);
        Settings::LEVEL_LISTS = { write(QStringLiteral("level.txt"), list) };
        auto connection = TestSupport::openStore(m_dir, QStringLiteral("master.db"));
        QVERIFY(CreateLevelListTable(*connection).start().ok());
        QCOMPARE(storedRows(*connection), rows);
    }

    // Two level lists take ids 0 and 1, so the ignore list gets id 2, one past the last level
    // list.
    void ignoreListRowsComeLastInCodePointOrder()
    {
        Settings::IGNORE_CASE = true;
        Settings::LEVEL_LISTS = { write(QStringLiteral("a.txt"), "go\n"), write(QStringLiteral("b.txt"), "walk\n") };
        // File words are lowered and trimmed at both ends, keeping the inner space of new york,
        // and the blank line adds nothing; the extras are kept as written, so Abc stays
        // capitalised.
        Settings::IGNORE_LIST_PATH = write(QStringLiteral("ignore.txt"), "Paris\n  New York  \r\n\n");
        Settings::IGNORE_LIST_EXTRAS = { QStringLiteral("xyz"), QStringLiteral("Abc") };
        QVERIFY(CreateIgnoreList().create_ignore_list().isEmpty());
        QCOMPARE(Settings::IGNORE_LIST,
            (WordSet {
                QStringLiteral("paris"), QStringLiteral("new york"), QStringLiteral("xyz"), QStringLiteral("Abc") }));
        auto connection = TestSupport::openStore(m_dir, QStringLiteral("ignore.db"));
        CreateLevelListTable table(*connection);
        QVERIFY(table.start().ok());
        // Ignore rows follow all level rows and are sorted by code point, so the capital in Abc
        // puts it before every lower-case word.
        QCOMPARE(storedRows(*connection),
            (QStringList { QStringLiteral("go>go@0"), QStringLiteral("walk>walk@1"), QStringLiteral("Abc>Abc@2"),
                QStringLiteral("new york>new york@2"), QStringLiteral("paris>paris@2"), QStringLiteral("xyz>xyz@2") }));
        // All ignore rows share one name and one path, both the fixed text ignore_list, as the
        // single distinct pair shows.
        const auto names = connection->rows(
            QStringLiteral("SELECT DISTINCT list_name, list_path FROM level_lists WHERE list_id = 2"));
        QCOMPARE(names->size(), 1);
        QCOMPARE(names->first().value(QStringLiteral("list_name")).toString(), QStringLiteral("ignore_list"));
        QCOMPARE(names->first().value(QStringLiteral("list_path")).toString(), QStringLiteral("ignore_list"));
        // get_level_list_types returns the types in the same row order as storedRows.
        QCOMPARE(table.get_level_list_types().value(),
            (QStringList { QStringLiteral("go"), QStringLiteral("walk"), QStringLiteral("Abc"),
                QStringLiteral("new york"), QStringLiteral("paris"), QStringLiteral("xyz") }));

        // A rebuild replaces the rows.
        Settings::LEVEL_LISTS.removeLast();
        // With one list left and an empty ignore set, only go@0 remains: the old rows are
        // replaced, and an empty set writes no ignore rows.
        Settings::IGNORE_LIST.clear();
        QVERIFY(table.start().ok());
        QCOMPARE(storedRows(*connection), QStringList { QStringLiteral("go>go@0") });
    }

    // A store error in the middle of a rebuild (here a trigger refusing one
    // form, after others are in) rolls the rebuild back: the old rows stay.
    void failedRebuildKeepsOldTable()
    {
        Settings::IGNORE_CASE = true;
        Settings::LEVEL_LISTS = { write(QStringLiteral("kept.txt"), "go\twent\n") };
        auto connection = TestSupport::openStore(m_dir, QStringLiteral("failed.db"));
        CreateLevelListTable table(*connection);
        QVERIFY(table.start().ok());
        const QStringList before { QStringLiteral("go>go@0"), QStringLiteral("went>go@0") };
        QCOMPARE(storedRows(*connection), before);

        // The trigger aborts only the insert of boom, which comes after walk, so the rebuild fails
        // part way with walk already inserted.
        QVERIFY(connection
                    ->exec(QStringLiteral("CREATE TRIGGER refuse_boom BEFORE INSERT ON level_lists "
                                          "WHEN NEW.type = 'boom' BEGIN SELECT RAISE(ABORT, 'boom refused'); END"))
                    .ok());
        Settings::LEVEL_LISTS = { write(QStringLiteral("new.txt"), "walk\nboom\n") };
        const auto failed = table.start();
        QVERIFY(!failed.ok());
        QVERIFY2(failed.error().contains(QStringLiteral("boom refused")), qPrintable(failed.error()));
        // Neither walk nor the new list's rows survive and the two old rows are back, so the whole
        // rebuild is undone when a store call fails.
        QCOMPARE(storedRows(*connection), before);
    }

    void ignoreListFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("reported");
        // A file with another extension yields no words and no error; only the extras end up in
        // the set.
        QTest::newRow("other extension contributes nothing")
            << QStringLiteral("ignore.csv") << QByteArray("word\n") << false;
        QTest::newRow("invalid UTF-8 is reported") << QStringLiteral("bad.txt") << QByteArray("ok\n\xff\xfe\n") << true;
        QTest::newRow("missing file is reported") << QStringLiteral("") << QByteArray() << true;
    }

    void ignoreListFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, reported);
        // An empty name points the path at absent.txt, which no test writes.
        Settings::IGNORE_LIST_PATH = name.isEmpty() ? m_dir.filePath(QStringLiteral("absent.txt")) : write(name, bytes);
        Settings::IGNORE_LIST_EXTRAS = { QStringLiteral("extra") };
        // stale must be gone afterwards: create_ignore_list replaces the set rather than adding to
        // it, whether or not the file could be read.
        Settings::IGNORE_LIST = { QStringLiteral("stale") };
        const ListReadErrors errors = CreateIgnoreList().create_ignore_list();
        QCOMPARE(Settings::IGNORE_LIST, WordSet { QStringLiteral("extra") });
        QCOMPARE(errors.size(), reported ? 1 : 0);
        if (reported) {
            QCOMPARE(errors.first().path, Settings::IGNORE_LIST_PATH);
            QVERIFY(!errors.first().error.isEmpty());
            // reportText is the path, a newline, then the error message.
            QCOMPARE(errors.first().reportText(), errors.first().path + QLatin1Char('\n') + errors.first().error);
        }
    }

    // The master list and two of the three level lists cannot be read; start() still succeeds and
    // hands back the read errors instead of failing.
    void unreadableListsAreReportedAndSkipped()
    {
        Settings::IGNORE_CASE = true;
        const QString bad = write(QStringLiteral("bad.txt"), "caf\xe9\n");
        const QString missing = m_dir.filePath(QStringLiteral("missing.txt"));
        const QString good = write(QStringLiteral("good.txt"), "go\n");
        Settings::LEVEL_LISTS = { bad, missing, good };
        Settings::MASTER_LIST = m_dir.filePath(QStringLiteral("no-master.txt"));
        // Assigned directly, with no ignore file involved, since start() writes whatever the set
        // holds at call time.
        Settings::IGNORE_LIST = { QStringLiteral("x") };
        auto connection = TestSupport::openStore(m_dir, QStringLiteral("bad.db"));
        const auto errors = CreateLevelListTable(*connection).start();
        QVERIFY(errors.ok());
        // Errors come master list first, then the level lists in their configured order.
        QCOMPARE(errors->size(), 3);
        QCOMPARE(errors->at(0).path, Settings::MASTER_LIST);
        QCOMPARE(errors->at(1).path, bad);
        // The message names the byte it could not decode, 0xe9.
        QVERIFY(errors->at(1).error.contains(QStringLiteral("0xe9")));
        QCOMPARE(errors->at(2).path, missing);
        // The good list keeps its level; the ignore list stays list n.
        QCOMPARE(storedRows(*connection), (QStringList { QStringLiteral("go>go@2"), QStringLiteral("x>x@3") }));
    }

    // get_level_list_groups gives one row per list and headword, with the members joined by tabs;
    // within a list the headwords sort by code point, so able comes before go and zoo before the
    // accented word.
    void groups()
    {
        Settings::IGNORE_CASE = true;
        Settings::LEVEL_LISTS = { write(QStringLiteral("one.txt"), "go\tgoes\twent\nable\tably\n"),
            write(QStringLiteral("two.txt"), "\xc3\xa9t\xc3\xa9\nzoo\n") };
        Settings::IGNORE_LIST = { QStringLiteral("b"), QStringLiteral("a") };
        auto connection = TestSupport::openStore(m_dir, QStringLiteral("groups.db"));
        CreateLevelListTable table(*connection);
        QVERIFY(table.start().ok());
        const auto groups = table.get_level_list_groups();
        QVERIFY(groups.ok());
        QVERIFY(groups->has_value());
        QStringList described;
        for (const Row &row : **groups) {
            described.append(QStringList { row.value(QStringLiteral("list_id")).toString(),
                row.value(QStringLiteral("list_name")).toString(), row.value(QStringLiteral("headword")).toString(),
                row.value(QStringLiteral("members")).toString() }
                                 .join(QLatin1Char('|')));
        }
        QCOMPARE(described,
            (QStringList { QStringLiteral("0|one|able|able\tably"), QStringLiteral("0|one|go|go\tgoes\twent"),
                QStringLiteral("1|two|zoo|zoo"), QStringLiteral("1|two|\u00e9t\u00e9|\u00e9t\u00e9"),
                QStringLiteral("2|ignore_list|a|a"), QStringLiteral("2|ignore_list|b|b") }));

        Settings::LEVEL_LISTS.clear();
        Settings::IGNORE_LIST.clear();
        // With no lists and an empty ignore set the table is empty: groups comes back ok but
        // holding no value, and types is an empty list.
        QVERIFY(table.start().ok());
        QCOMPARE(table.get_level_list_groups().value(), std::optional<Rows>());
        QVERIFY(table.get_level_list_types()->isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLevelListTable)
#include "test_levellisttable.moc"
