/*
 * Profiles the same text through both routes of CreateProfileTable, the set-wise statements and
 * the in-memory route. Each data row varies the lists, ignore words, case folding, token
 * definition, text and a change made to the store beforehand. For each route a fresh
 * ProfilingStore gets an inline text first and then the text under test. The returned profile is
 * checked against the store's coverage query, its read-back tagged text and markup the store
 * builds in SQL. At the end the two routes' rows, entries and pieces are compared with each other.
 */
#include "profiling/CreateProfileTable.h"
#include "profiling/GetFileProfile.h"

#include <random>

#include "ProfilingFixture.h"

using namespace tallymere;

// The in-memory route must store the same rows and give the same tagged text as
// the set-wise statements, byte for byte.
class TestProfileRoutes : public QObject
{
    Q_OBJECT

    static QStringList storedRows(StoreConnection &connection)
    {
        // quote() writes each column as an SQL literal, so NULL, numbers and text stay distinct
        // once the rows are compared as strings; ordering by rowid compares the order of insertion
        // too.
        const auto rows = connection.rows(QStringLiteral(
            "SELECT quote(token) || ',' || quote(token_lc) || ',' || quote(pos) || ',' || quote(headword) || ',' || "
            "quote(file_id) || ',' || quote(file_offset) || ',' || quote(level) || ',' || quote(token_ws) AS r "
            "FROM profile ORDER BY rowid"));
        QStringList result;
        for (const Row &row : rows.value())
            result.append(row.value(QStringLiteral("r")).toString());
        return result;
    }

    static QStringList entries(const TaggedText &tagged)
    {
        QStringList result;
        for (qsizetype i = 0; i < tagged.rows.size(); ++i)
            result.append(tagged.entry(i));
        return result;
    }

    // The rows as values: level, token and the text after it.
    static QStringList pieces(const TaggedText &tagged)
    {
        QStringList result;
        for (qsizetype i = 0; i < tagged.rows.size(); ++i)
            result.append(
                QStringLiteral("%1|%2|%3").arg(tagged.rows.at(i).level).arg(tagged.token(i), tagged.token_ws(i)));
        return result;
    }

    // The rows' pieces joined; they must give the tagged text's own text back.
    static QString plainText(const TaggedText &tagged)
    {
        QString text;
        for (qsizetype i = 0; i < tagged.rows.size(); ++i)
            text += tagged.token(i) + tagged.token_ws(i);
        return text;
    }

    // words words with gaps between them; from 20000 words on, the text is
    // long enough to be tagged on a thread of its own while its rows are written.
    static QString generatedText(int words = 5000)
    {
        // Mixes case variants, letters beyond ASCII and a character outside the Basic Multilingual
        // Plane, which takes two UTF-16 units, so case folding and offsets are exercised.
        const QStringList wordList { QStringLiteral("the"), QStringLiteral("The"), QStringLiteral("go"),
            QStringLiteral("Goes"), QStringLiteral("PARIS"), QStringLiteral("\u00d6l"),
            QStringLiteral("\u039f\u0394\u039f\u03a3"), QStringLiteral("\u0130z"), QStringLiteral("zorp"),
            QStringLiteral("caf\u00e9"), QStringLiteral("\U00010400x") };
        // The gaps hold &, < and >, so markup escaping is exercised, plus newlines, an apostrophe
        // and digits, which the letter definition does not take as tokens.
        const QStringList gaps { QStringLiteral(" "), QStringLiteral(", "), QStringLiteral(" & "), QStringLiteral("<"),
            QStringLiteral(">\n"), QStringLiteral("'"), QStringLiteral(" 12 ") };
        // The fixed seed gives the same text on every run and for both routes.
        std::mt19937 random(7);
        QString text;
        for (int i = 0; i < words; ++i)
            text += wordList.at(random() % wordList.size()) + gaps.at(random() % gaps.size());
        return text;
    }

private Q_SLOTS:
    // Resets the settings, so IGNORE_CASE set by one data row does not carry into the next.
    void init() { Settings::reset_to_defaults(); }

    void sameRowsAndTaggedText_data()
    {
        QTest::addColumn<QList<QByteArray>>("lists");
        QTest::addColumn<QStringList>("ignoreWords");
        QTest::addColumn<bool>("ignoreCase");
        QTest::addColumn<QString>("definition");
        // A change to the tables before profiling: "drop L" and "double L" for the
        // colour rows of level L, "refuse W" for a store that refuses the rows of the token W,
        // "text id" for a text stored under a text id instead of a number.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("text");
        const QList<QByteArray> lists { "go\tgoes\twent\nthe\nParis\n\xc3\x96l\n", "GO\tgone\n\tempty\nparis\tPARIS\n",
            "caf\xc3\xa9\n\xce\xbf\xce\xb4\xce\xbf\xcf\x82\n" };
        const QString letters = QStringLiteral("[\\p{L}]+");
        QTest::newRow("lists, ignore words, case folded")
            << lists << QStringList { QStringLiteral("the"), QStringLiteral("zorp") } << true << letters << QString()
            << generatedText();
        QTest::newRow("case kept") << lists << QStringList { QStringLiteral("The") } << false << letters << QString()
                                   << generatedText();
        QTest::newRow("empty text") << lists << QStringList() << true << letters << QString() << QString();
        QTest::newRow("no token") << lists << QStringList() << true << letters << QString()
                                  << QStringLiteral(" 1 & 2 <");
        QTest::newRow("a type that is empty tags the row before the first token")
            << QList<QByteArray> { "\tgoes\n" } << QStringList() << true << letters << QString()
            << QStringLiteral("- goes");
        // \S* also matches the empty string, so both routes must treat empty matches and the gaps
        // around them alike.
        QTest::newRow("definition with empty matches and spaces")
            << lists << QStringList() << true << QStringLiteral("\\S*") << QString() << generatedText();
        QTest::newRow("a level without colours gives no entries")
            << lists << QStringList() << true << letters << QStringLiteral("drop 1") << generatedText();
        QTest::newRow("two colour rows for a level")
            << lists << QStringList() << true << letters << QStringLiteral("double 0") << generatedText();
        QTest::newRow("rows the store refuses are skipped")
            << lists << QStringList() << true << letters << QStringLiteral("refuse zorp") << generatedText();
        QTest::newRow("a text id, bound to every row of a batch")
            << lists << QStringList() << true << letters << QStringLiteral("text id") << generatedText();
        QTest::newRow("a long text, tagged while its rows are written")
            << lists << QStringList() << true << letters << QString() << generatedText(20000);
        // Joins the long, threaded case with refused inserts, so tagging on its own thread meets
        // failed writes.
        QTest::newRow("a long text whose rows the store refuses in part")
            << lists << QStringList() << true << letters << QStringLiteral("refuse zorp") << generatedText(20000);
        QTest::newRow("no lists") << QList<QByteArray>() << QStringList() << true << letters << QString()
                                  << generatedText();
    }

    void sameRowsAndTaggedText()
    {
        QFETCH(QList<QByteArray>, lists);
        QFETCH(QStringList, ignoreWords);
        QFETCH(bool, ignoreCase);
        QFETCH(QString, definition);
        QFETCH(QString, change);
        QFETCH(QString, text);
        Settings::IGNORE_CASE = ignoreCase;
        // A text id checks that a file_id that is not a number binds the same way in every batch;
        // the other rows use 42.
        const FileId id = change == QStringLiteral("text id") ? FileId(QStringLiteral("notes 7")) : FileId(42);

        // Index 0 holds the set-wise results and 1 the in-memory ones, in the order of routes.
        QStringList rowsByRoute[2];
        QStringList entriesByRoute[2];
        QStringList piecesByRoute[2];
        const CreateProfileTable::Route routes[2]
            = { CreateProfileTable::Route::SetWise, CreateProfileTable::Route::InMemory };
        for (int r = 0; r < 2; ++r) {
            // A fresh store for each route, so the second route never sees the first route's rows.
            ProfilingStore store;
            store.build(lists, ignoreWords);
            if (change.startsWith(QStringLiteral("drop ")))
                QVERIFY(
                    store.connection
                        ->exec(QStringLiteral("DELETE FROM level_colors WHERE level = ?"), { change.mid(5).toInt() })
                        .ok());
            // Adds a second colour row with bold tags for the level, so a join on level yields two
            // entries for each of its rows.
            if (change.startsWith(QStringLiteral("double ")))
                QVERIFY(store.connection
                            ->exec(QStringLiteral("INSERT INTO level_colors VALUES (?, '<b>', '</b>')"),
                                { change.mid(7).toInt() })
                            .ok());
            // The trigger aborts each insert of the named token; the route must skip those rows
            // and keep writing the rest.
            if (change.startsWith(QStringLiteral("refuse ")))
                QVERIFY(
                    store.connection
                        ->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON profile WHEN NEW.token = '%1' "
                                              "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                   .arg(change.mid(7)))
                        .ok());
            CreateProfileTable table(*store.connection);
            table.setRoute(routes[r]);
            // Another text first, so that the rows of two texts share the table.
            QVERIFY(table.add_file_to_db_profile_table(FileIdAllocator::inlinePath(), QStringLiteral("The go & PARIS"))
                        .ok());
            const auto profiled = table.add_file_and_get_profile(id, text, definition, ignoreCase);
            QVERIFY2(profiled.ok(), qPrintable(profiled.error()));
            const TaggedText *tagged = &profiled->taggedText;
            // The coverage given with the profile is what the store gives for the stored rows.
            const auto readCoverage = table.get_coverage_stats(id, ignoreCase);
            QVERIFY(readCoverage.ok());
            QVERIFY(profiled->coverage.coverage == readCoverage->coverage);
            QCOMPARE(profiled->coverage.rows, readCoverage->rows);
            // The store gives no coverage rows exactly when the text left at most one stored
            // profile row.
            QCOMPARE(readCoverage->rows.isEmpty(), store.profileRows(id).size() <= 1);
            rowsByRoute[r] = storedRows(*store.connection);
            entriesByRoute[r] = entries(*tagged);
            piecesByRoute[r] = pieces(*tagged);
            // The rows cover their own text, and when every row of the text has a
            // colour (and is stored) they give the profiled text back.
            QCOMPARE(plainText(*tagged), tagged->text);
            // Dropped colours and refused rows take pieces out of the tagged text, so only the
            // unchanged and text-id rows are compared with the input.
            if (change.isEmpty() || change == QStringLiteral("text id"))
                QCOMPARE(tagged->text, text);
            if (change.startsWith(QStringLiteral("refuse "))) {
                // quote() wraps text in single quotes, so filtering for the quoted token matches
                // only a whole token column.
                const QString refused = QLatin1Char('\'') + change.mid(7) + QLatin1Char('\'');
                QVERIFY(rowsByRoute[r].filter(refused).isEmpty());
                // More than 1000 rows remain, so the refusal skipped rows rather than ending the
                // write.
                QVERIFY(rowsByRoute[r].size() > 1000);
            }
            // Left out for a doubled colour row, where the join below gives two entries for each
            // row of that level.
            if (!change.startsWith(QStringLiteral("double "))) {
                const TaggedText readBack = GetFileProfile::tagged_text(*store.connection, id).value();
                QCOMPARE(entries(readBack), entriesByRoute[r]);
                // Each entry is the markup the store itself would build for its row.
                QStringList storeEntries;
                // Escapes & first, so the &amp; added for it is not escaped again, then < and >.
                const auto escaped = [](const char *column) {
                    return QStringLiteral("replace(replace(replace(%1, '&', '&amp;'), '<', '&lt;'), '>', '&gt;')")
                        .arg(QLatin1String(column));
                };
                // The inner join drops rows whose level has no colour, as the drop case expects;
                // ordering by file_offset gives text order.
                const auto built = store.connection->rows(
                    QStringLiteral("SELECT c.pre_tag || %1 || c.post_tag || %2 AS entry FROM profile AS p "
                                   "JOIN level_colors AS c ON c.level = p.level WHERE p.file_id = ? "
                                   "ORDER BY p.file_offset")
                        .arg(escaped("p.token"), escaped("p.token_ws")),
                    { id });
                QVERIFY(built.ok());
                for (const Row &row : *built)
                    storeEntries.append(row.value(QStringLiteral("entry")).toString());
                QCOMPARE(entriesByRoute[r], storeEntries);
                QCOMPARE(readBack.text, tagged->text);
                QCOMPARE(pieces(readBack), piecesByRoute[r]);
            }
        }
        // Keeps two empty results from passing as equal; the inline text's rows alone make the
        // table non-empty.
        QVERIFY(!rowsByRoute[0].isEmpty());
        QCOMPARE(rowsByRoute[1], rowsByRoute[0]);
        // Joined and compared as UTF-8, so the two routes must agree byte for byte.
        QCOMPARE(
            entriesByRoute[1].join(QLatin1Char('\n')).toUtf8(), entriesByRoute[0].join(QLatin1Char('\n')).toUtf8());
        // The count is compared on its own, since entries holding newlines could join into the
        // same string at different counts.
        QCOMPARE(entriesByRoute[1].size(), entriesByRoute[0].size());
        QCOMPARE(piecesByRoute[1], piecesByRoute[0]);
    }
};

QTEST_GUILESS_MAIN(TestProfileRoutes)
#include "test_profileroutes.moc"
