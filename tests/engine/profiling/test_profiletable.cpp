/*
 * Checks how a text becomes profile rows and how those rows are read back. CreateProfileTable
 * tokenizes a text under Settings::TOKEN_DEFINITION and writes one row per token into the profile
 * table. It also writes a first row at file_offset 0 that holds only the text before the first
 * token, and each row's token_ws holds the text that follows its token. Levels follow the order of
 * the lists: with n level lists, a word from list i gets level i, a word on the ignore list gets
 * level n, and any other word gets n + 1. GetFileProfile and DBManager then read these rows back
 * as tagged HTML, coverage figures and per-word statistics.
 */
#include "profiling/CreateProfileTable.h"
#include "profiling/DBManager.h"
#include "profiling/GetFileProfile.h"

#include <QSignalSpy>

#include "ProfilingFixture.h"

using namespace tallymere;

class TestProfileTable : public QObject
{
    Q_OBJECT

    static QString describe(const Rows &rows)
    {
        // Each token row as "token:level:headword".
        QStringList parts;
        for (const Row &row : rows) {
            // Skips the row at file_offset 0, which has no token and carries only the text before
            // the first one, so "  The" describes as "The:2:the" alone.
            if (row.value(QStringLiteral("file_offset")).toInt() == 0)
                continue;
            parts.append(row.value(QStringLiteral("token")).toString() + QLatin1Char(':')
                + row.value(QStringLiteral("level")).toString() + QLatin1Char(':')
                + row.value(QStringLiteral("headword")).toString());
        }
        // Rows are joined by single spaces; for example, "go walk" from the first tagging case
        // reads "go:2:go walk:2:walk".
        return parts.join(QLatin1Char(' '));
    }

private Q_SLOTS:
    // Tests assign static Settings such as IGNORE_CASE and TOKEN_DEFINITION, so resetting before
    // each one keeps a change from leaking into the next.
    void init() { Settings::reset_to_defaults(); }

    void rowsOfOneText()
    {
        ProfilingStore store;
        // One list with one family: the headword "go" with the form "goes", so "GOES" is tagged
        // with headword go at level 0.
        store.build({ "go\tgoes\n" });
        CreateProfileTable table(*store.connection);
        // For "  The, GOES!" there are three rows: the leading "  " with no token and level -1,
        // then "The" followed by ", ", then "GOES" followed by "!". The punctuation stays in
        // token_ws.
        QVERIFY(table.add_file_to_db_profile_table(7, QStringLiteral("  The, GOES!")).ok());
        const Rows rows = store.profileRows(7);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].value(QStringLiteral("token")).toString(), QString());
        QCOMPARE(rows[0].value(QStringLiteral("token_ws")).toString(), QStringLiteral("  "));
        QCOMPARE(rows[0].value(QStringLiteral("level")).toInt(), -1);
        QCOMPARE(rows[1].value(QStringLiteral("token")).toString(), QStringLiteral("The"));
        // An unlisted word has the lower-cased token both as token_lc and as headword.
        QCOMPARE(rows[1].value(QStringLiteral("token_lc")).toString(), QStringLiteral("the"));
        QCOMPARE(rows[1].value(QStringLiteral("headword")).toString(), QStringLiteral("the"));
        QCOMPARE(rows[1].value(QStringLiteral("level")).toInt(), 2); // out of the one list
        QCOMPARE(rows[1].value(QStringLiteral("token_ws")).toString(), QStringLiteral(", "));
        QCOMPARE(rows[2].value(QStringLiteral("token")).toString(), QStringLiteral("GOES"));
        QCOMPARE(rows[2].value(QStringLiteral("headword")).toString(), QStringLiteral("go"));
        QCOMPARE(rows[2].value(QStringLiteral("level")).toInt(), 0);
        QCOMPARE(rows[2].value(QStringLiteral("token_ws")).toString(), QStringLiteral("!"));
        // No step here fills pos, so every row leaves it NULL.
        for (const Row &row : rows)
            QVERIFY(row.value(QStringLiteral("pos")).isNull());
    }

    // Neither text yields a token, so the whole text, empty or not, lands in the single leading
    // row.
    void emptyTextAndTextWithoutTokens_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("digits and spaces") << QStringLiteral("12 34\n");
    }

    void emptyTextAndTextWithoutTokens()
    {
        QFETCH(QString, text);
        ProfilingStore store;
        store.build({ "go\n" });
        QVERIFY(CreateProfileTable(*store.connection).add_file_to_db_profile_table(1, text).ok());
        const Rows rows = store.profileRows(1);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].value(QStringLiteral("token_ws")).toString(), text);
        // tagged_text gives one entry per row, and the leading row's entry is its token_ws
        // unchanged, since "12 34\n" holds nothing to escape or colour.
        const auto tagged = GetFileProfile::tagged_text(*store.connection, 1);
        QCOMPARE(tagged->rows.size(), 1);
        QCOMPARE(tagged->entry(0), text);
        QCOMPARE(tagged->token_ws(0), text);
    }

    void tagging_data()
    {
        QTest::addColumn<QList<QByteArray>>("lists");
        QTest::addColumn<QStringList>("ignoreWords");
        QTest::addColumn<bool>("ignoreCase");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tagged");
        // go is in lists 0 and 2, and walk is in lists 1 and 2. The last list holding a word gives
        // its level, so both get 2.
        QTest::newRow("later level list wins")
            << QList<QByteArray> { "go\n", "walk\n", "go\tgoes\nwalk\n" } << QStringList() << true
            << QStringLiteral("go walk") << QStringLiteral("go:2:go walk:2:walk");
        // With two lists, the ignore list is level 2. "Paris" matches the ignore word "paris"
        // under IGNORE_CASE and takes that level over its entry in list 1.
        QTest::newRow("ignore list wins over a level list")
            << QList<QByteArray> { "go\n", "paris\n" } << QStringList { QStringLiteral("paris") } << true
            << QStringLiteral("Paris go") << QStringLiteral("Paris:2:paris go:0:go");
        // IGNORE_CASE is off, yet all three spellings match both stored headwords. PARIS, stored
        // by the later list, gives level 1 and its own spelling as headword.
        QTest::newRow("case variants under NOCASE: the last stored decides")
            << QList<QByteArray> { "Paris\tParisian\n", "PARIS\tCapital\n" } << QStringList() << false
            << QStringLiteral("Paris paris PARIS") << QStringLiteral("Paris:1:PARIS paris:1:PARIS PARIS:1:PARIS");
        // Within one list, "Paris" is a headword and "PARIS" is a form of the family x. The later
        // family wins, so "pArIs" gets headword x at level 0.
        QTest::newRow("case variants inside one list")
            << QList<QByteArray> { "Paris\nx\tPARIS\n" } << QStringList() << false << QStringLiteral("pArIs")
            << QStringLiteral("pArIs:0:x");
        // Neither token is tagged from the list: NOCASE folds ASCII letters only, so the
        // lower-cased "öl" misses the stored "Öl". Both tokens fall to level 2 with "öl" as
        // headword.
        QTest::newRow("capital outside ASCII matches no lower-cased token")
            << QList<QByteArray> { "\xc3\x96l\n" } << QStringList() << false << QStringLiteral("\u00d6l \u00f6l")
            << QStringLiteral("\u00d6l:2:\u00f6l \u00f6l:2:\u00f6l");
        // The first family lists gone as a form of go, and the second lists it as its own
        // headword. The later family decides, giving gone:0:gone.
        QTest::newRow("a later family of one list decides the headword")
            << QList<QByteArray> { "go\tgone\ngone\n" } << QStringList() << true << QStringLiteral("gone")
            << QStringLiteral("gone:0:gone");
        // With no level lists, the ignore list is level 0 and every other word is level 1.
        QTest::newRow("no lists") << QList<QByteArray> {} << QStringList { QStringLiteral("x") } << true
                                  << QStringLiteral("x y") << QStringLiteral("x:0:x y:1:y");
    }

    void tagging()
    {
        QFETCH(QList<QByteArray>, lists);
        QFETCH(QStringList, ignoreWords);
        QFETCH(bool, ignoreCase);
        QFETCH(QString, text);
        QFETCH(QString, tagged);
        // Set before the store is built and the text profiled, so both steps run under the case
        // rule of the data row.
        Settings::IGNORE_CASE = ignoreCase;
        ProfilingStore store;
        store.build(lists, ignoreWords);
        QVERIFY(CreateProfileTable(*store.connection).add_file_to_db_profile_table(3, text).ok());
        QCOMPARE(describe(store.profileRows(3)), tagged);
    }

    void taggedTextEscapesAndWrapsTokens()
    {
        ProfilingStore store;
        store.build({ "a\n" });
        QVERIFY(
            CreateProfileTable(*store.connection).add_file_to_db_profile_table(5, QStringLiteral("\"a<b & c>")).ok());
        const auto rows = GetFileProfile::tagged_text(*store.connection, 5);
        QVERIFY(rows.ok());
        QStringList entries;
        for (qsizetype i = 0; i < rows->rows.size(); ++i)
            entries.append(rows->entry(i));
        // Each entry is a row's token wrapped in a span coloured for its level: a at level 0, and
        // b and c out of the list in black. The token is followed by its token_ws with <, > and &
        // escaped. The leading quote is left as it is.
        QCOMPARE(entries,
            (QStringList { QStringLiteral("\""), QStringLiteral("<span style=\"color:#ff6666\">a</span>&lt;"),
                QStringLiteral("<span style=\"color:black\">b</span> &amp; "),
                QStringLiteral("<span style=\"color:black\">c</span>&gt;") }));
    }

    void profilingAgainReplacesOnlyThatText()
    {
        ProfilingStore store;
        store.build({ "go\n" });
        CreateProfileTable table(*store.connection);
        QVERIFY(table.add_file_to_db_profile_table(1, QStringLiteral("one two three")).ok());
        QVERIFY(table.add_file_to_db_profile_table(2, QStringLiteral("other")).ok());
        // Profiling file 1 again drops its three-word rows, so only go remains, while the rows of
        // file 2 stay.
        QVERIFY(table.add_file_to_db_profile_table(1, QStringLiteral("go")).ok());
        QCOMPARE(describe(store.profileRows(1)), QStringLiteral("go:0:go"));
        QCOMPARE(describe(store.profileRows(2)), QStringLiteral("other:2:other"));
    }

    void invalidTokenDefinitionStoresNothing()
    {
        ProfilingStore store;
        store.build({ "go\n" });
        CreateProfileTable table(*store.connection);
        QVERIFY(table.add_file_to_db_profile_table(1, QStringLiteral("go go")).ok());
        // An unclosed group; the error names position 3 of the pattern, which is where the pattern
        // ends.
        Settings::TOKEN_DEFINITION = QStringLiteral("(go");
        const Status status = table.add_file_to_db_profile_table(1, QStringLiteral("go go"));
        QVERIFY(!status.ok());
        QVERIFY2(status.error().contains(QStringLiteral("at offset 3")), qPrintable(status.error()));
        // The failed run still removed the rows left by the earlier successful profiling of file
        // 1.
        QCOMPARE(store.profileRows(1).size(), 0);
    }

    // A tokenizer that gives up part way through leaves the text without rows,
    // the earlier ones included, however far its rows had been written.
    void tokenizerGivingUpLateStoresNothing_data()
    {
        QTest::addColumn<int>("words");
        QTest::newRow("a short text") << 3;
        QTest::newRow("a long text, tagged while its rows are written") << 30000;
    }

    void tokenizerGivingUpLateStoresNothing()
    {
        QFETCH(int, words);
        ProfilingStore store;
        store.build({ "go\n" });
        CreateProfileTable table(*store.connection);
        QVERIFY(table.add_file_to_db_profile_table(1, QStringLiteral("go go")).ok());
        QVERIFY(table.add_file_to_db_profile_table(2, QStringLiteral("other")).ok());
        QString text;
        for (int i = 0; i < words; ++i)
            text += QStringLiteral("go went ");
        // The search that gives up begins where the last "went" ends.
        const qsizetype offset = text.size() - 1;
        // Forty a's followed by "!" rather than "b" make (?:a+)+ try every split of the run before
        // it fails. The tokenizer stops that search as too costly.
        text += QString(40, QLatin1Char('a')) + QLatin1Char('!');
        Settings::TOKEN_DEFINITION = QStringLiteral("(?:a+)+b|\\p{L}+");
        const Status status = table.add_file_to_db_profile_table(1, text);
        QVERIFY(!status.ok());
        // The reported offset is the place in the text where the failed search began, not a
        // position in the pattern.
        QCOMPARE(status.error(), QStringLiteral("the token definition is too costly at offset %1").arg(offset));
        QCOMPARE(store.profileRows(1).size(), 0);
        // Text 2, profiled earlier, is untouched by the failure.
        QCOMPARE(describe(store.profileRows(2)), QStringLiteral("other:2:other"));
    }

    // A store error part way through a long text ends its tagging too, and
    // leaves the text without rows.
    void storeErrorPartWayStoresNothing()
    {
        ProfilingStore store;
        store.build({ "go\n" });
        CreateProfileTable table(*store.connection);
        QVERIFY(table.add_file_to_db_profile_table(1, QStringLiteral("go go")).ok());
        // The trigger makes the insert of the row at file_offset 1000 fail, because abs() of the
        // smallest 64-bit integer raises SQLite's integer overflow error. The 30000 repetitions of
        // "go went " reach that offset well inside the text.
        QVERIFY(
            store.connection
                ->exec(QStringLiteral("CREATE TRIGGER overflow BEFORE INSERT ON profile WHEN NEW.file_offset = 1000 "
                                      "BEGIN SELECT abs(-9223372036854775807 - 1); END"))
                .ok());
        QString text;
        for (int i = 0; i < 30000; ++i)
            text += QStringLiteral("go went ");
        const Status status = table.add_file_to_db_profile_table(1, text);
        QVERIFY(!status.ok());
        QVERIFY2(status.error().contains(QStringLiteral("integer overflow")), qPrintable(status.error()));
        // Neither the rows written before offset 1000 nor the earlier "go go" rows remain.
        QCOMPARE(store.profileRows(1).size(), 0);
    }

    void profileIsCreatedWhenMissingAndNeedsColours()
    {
        QTemporaryDir dir;
        // A store opened without the fixture has no level_colors table, and profiling fails with
        // an error that names it.
        auto connection = TestSupport::openStore(dir);
        CreateProfileTable table(*connection);
        const Status missing = table.add_file_to_db_profile_table(1, QStringLiteral("go"));
        QVERIFY(!missing.ok());
        QVERIFY(missing.error().contains(QStringLiteral("level_colors")));

        Settings::level_color_pairs = { { 0, QStringLiteral("green") }, { 1, QStringLiteral("orange") } };
        QVERIFY(CreateLevelColorsTable(*connection).start().ok());
        // Once the colour table and an empty level_lists table exist, the profile table is created
        // on demand.
        QVERIFY(
            connection
                ->exec(QStringLiteral("CREATE TABLE level_lists (type TEXT NOT NULL, pos TEXT, headword TEXT NOT NULL, "
                                      "list_id INTEGER NOT NULL, list_name TEXT NOT NULL, list_path TEXT NOT NULL)"))
                .ok());
        QVERIFY(table.add_file_to_db_profile_table(1, QStringLiteral("go")).ok());
        // With no lists, level 0 is the ignore level, so the unlisted "go" gets 1.
        QCOMPARE(connection->scalar(QStringLiteral("SELECT level FROM profile WHERE file_offset = 1"))->toInt(), 1);
    }

    void coverageAndItemStats()
    {
        Settings::IGNORE_CASE = true;
        ProfilingStore store;
        store.build({ "the\n", "cat\n" }, { QStringLiteral("sat") });
        const QString path = QStringLiteral("/texts/a.txt");
        DBManager manager(*store.connection);
        const auto id = manager.get_user_file_id(path);
        QVERIFY(id.ok());
        QCOMPARE(manager.get_user_file_id(path).value(), id.value());
        // The tokens are The, cat, sat, The, dog, the and end, 7 in all. Under IGNORE_CASE the
        // three forms of "the" count as one word at level 0.
        QVERIFY(manager.add_file_to_db_profile_table(*id, QStringLiteral("The cat sat. The dog, the end")).ok());

        CreateProfileTable table(*store.connection);
        QSignalSpy progress(&table, &Notifier::signalProgress);
        const auto coverage = table.get_coverage_stats(path);
        QVERIFY(coverage.ok());
        // One progress signal is emitted for the one coverage query.
        QCOMPARE(progress.size(), 1);
        const double total = 7;
        // Coverage maps each level to its share of all tokens. Level 0 has 3 of 7, about 42.9
        // percent; levels 1 and 2 have one token each; level 3, with dog and end, has two.
        QCOMPARE(coverage->coverage,
            (QMap<int, double> {
                { 0, 3 / total * 100 }, { 1, 1 / total * 100 }, { 2, 1 / total * 100 }, { 3, 2 / total * 100 } }));
        QStringList words;
        for (const Row &row : coverage->rows)
            words.append(
                QStringLiteral("%1 %2 %3")
                    .arg(row.value(QStringLiteral("level")).toString(), row.value(QStringLiteral("token")).toString(),
                        row.value(QStringLiteral("token_count")).toString()));
        // There is one row per distinct word, ordered by level and then by token, with its count.
        QCOMPARE(words,
            (QStringList { QStringLiteral("0 the 3"), QStringLiteral("1 cat 1"), QStringLiteral("2 sat 1"),
                QStringLiteral("3 dog 1"), QStringLiteral("3 end 1") }));

        // token_total counts all 7 tokens of the file, while word_count counts only those matching
        // "the".
        const auto item = manager.get_item_stats(path, QStringLiteral("the"));
        QCOMPARE(item->token_total, 7);
        QCOMPARE(item->word_count, 3);
        QCOMPARE(item->level, std::optional<int>(0));
        QCOMPARE(manager.get_item_level(QStringLiteral("the")).value(), std::optional<int>(0));
        QCOMPARE(manager.get_item_level(QStringLiteral("nowhere")).value(), std::optional<int>());
        // The out-of-list level is 3: two level lists plus the ignore list.
        QCOMPARE(manager.get_out_list_id().value(), std::optional<int>(3));

        // Case kept: the capitalised form is its own word.
        Settings::IGNORE_CASE = false;
        // Item stats read IGNORE_CASE when queried, so the rows already stored now split into
        // "The" twice and "the" once.
        QCOMPARE(manager.get_item_stats(path, QStringLiteral("The"))->word_count, 2);
        QCOMPARE(manager.get_item_stats(path, QStringLiteral("the"))->word_count, 1);

        // An unregistered path gives empty results rather than an error.
        const auto none = table.get_coverage_stats(QStringLiteral("/not/registered.txt"));
        QVERIFY(none->coverage.isEmpty());
        QVERIFY(none->rows.isEmpty());
        const auto noItem = manager.get_item_stats(QStringLiteral("/not/registered.txt"), QStringLiteral("the"));
        QCOMPARE(noItem->token_total, 0);
        QCOMPARE(noItem->level, std::optional<int>());
    }

    void coverageOfTextWithoutTokensIsEmpty()
    {
        ProfilingStore store;
        store.build({ "go\n" });
        DBManager manager(*store.connection);
        const auto id = manager.get_user_file_id(QStringLiteral("digits.txt"));
        // With no tokens the total is zero, and coverage is an empty map instead of shares of
        // zero.
        QVERIFY(manager.add_file_to_db_profile_table(*id, QStringLiteral("1 2 3")).ok());
        const auto coverage = CreateProfileTable(*store.connection).get_coverage_stats(QStringLiteral("digits.txt"));
        QVERIFY(coverage->coverage.isEmpty());
        QCOMPARE(manager.get_item_stats(QStringLiteral("digits.txt"), QStringLiteral("go"))->token_total, 0);
    }

    void deleteEntriesAndInlineData()
    {
        ProfilingStore store;
        store.build({ "go\n" });
        DBManager manager(*store.connection);
        const auto a = manager.get_user_file_id(QStringLiteral("a.txt"));
        const auto inlineId = manager.get_user_file_id(FileIdAllocator::inlinePath());
        // The inline path's id is the path text itself, not a number.
        QCOMPARE(inlineId.value(), QVariant(FileIdAllocator::inlinePath()));
        QVERIFY(manager.add_file_to_db_profile_table(*a, QStringLiteral("go on")).ok());
        QVERIFY(manager.add_file_to_db_profile_table(*inlineId, QStringLiteral("typed go")).ok());

        // Removing inline data drops both its rows and its file_ids entry, leaving only a.txt.
        QVERIFY(manager.remove_viewer_inline_data().ok());
        QCOMPARE(store.profileRows(*inlineId).size(), 0);
        QCOMPARE(store.connection->scalar(QStringLiteral("SELECT COUNT(*) FROM file_ids"))->toInt(), 1);
        // a.txt keeps three rows: the empty leading row, go and on.
        QCOMPARE(store.profileRows(*a).size(), 3);

        CreateProfileTable table(*store.connection);
        QSignalSpy finished(&table, &Notifier::signalFinished);
        // The unregistered path in the list does not fail the call, and one finished signal covers
        // the whole list.
        QVERIFY(table.delete_entries({ QStringLiteral("not-registered.txt"), QStringLiteral("a.txt") }).ok());
        QCOMPARE(finished.size(), 1);
        QCOMPARE(store.profileRows(*a).size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestProfileTable)
#include "test_profiletable.moc"
