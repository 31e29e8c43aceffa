/*
 * Checks the off-list triage, which finds the word types of target texts that no loaded list holds
 * and counts how often each is capitalised away from a sentence start. The texts are written to
 * disk and profiled by profile_target_texts into a fresh ProfilingStore made in init;
 * compute_off_list_triage then reads them back, and off_list_rows formats the table. The
 * CapitalisationRule tests pin the rules beneath it: which text before a token ends a sentence,
 * whether a token starts with a capital, and when a capitalised token counts as a name.
 */
#include "../profiling/ProfilingFixture.h"

#include "goals/CapitalisationRule.h"
#include "goals/ComputeOffListTriage.h"
#include "goals/OffListTables.h"
#include "statistics/StatsUpdate.h"

#include <QTest>

using namespace tallymere;

// The off-list triage over texts profiled as the statistics update profiles
// them: which types fall out of the lists, and how often they are capitalised
// within sentences.
class TestOffListTriage : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProfilingStore> m_store;
    // Paths of a.txt, b.txt and c.txt in that order, set by profile(); the tests pick texts by
    // index.
    QStringList m_texts;

    // Stops the run on a failed triage so that only tables are compared; ignoreCase folds the
    // spellings of a word into one lower-cased type.
    TextRows triageRows(const QStringList &paths, bool ignoreCase)
    {
        const Result<OffListTriage> triage = compute_off_list_triage(*m_store->connection, paths, ignoreCase);
        if (!triage.ok())
            qFatal("%s", qPrintable(triage.error()));
        return off_list_rows(triage.value());
    }

    void profile(const QStringList &ignoreWords = {})
    {
        // One list of ten words; in lower case the only words of the texts outside it are holmes,
        // watson, lestrade and baker, and ignoreWords can mark more as known.
        m_store->build({ "mr\nsaid\nwent\nthe\ndog\nsaw\nand\ncried\nshe\nran\n" }, ignoreWords);
        const QString dir = m_store->dir.path();
        // a.txt has Holmes after "Mr.", after a stop and after "saw"; b.txt puts Watson, Holmes
        // and one Lestrade behind quotes or a bracket at sentence starts; c.txt has Baker only at
        // sentence starts.
        m_texts = { TestSupport::writeFile(
                        dir, QStringLiteral("a.txt"), "Mr. Holmes said. Holmes went. The dog saw Holmes and watson."),
            TestSupport::writeFile(dir, QStringLiteral("b.txt"),
                "\"Watson!\" (Holmes) cried. She saw Lestrade. \xC2\xABLestrade\xC2\xBB ran."),
            TestSupport::writeFile(dir, QStringLiteral("c.txt"), "Baker went. Baker went.") };
        // The test requires the profiling of these texts to return an empty list.
        QVERIFY(profile_target_texts(*m_store->connection, m_texts, Settings::TOKEN_DEFINITION).isEmpty());
    }

private Q_SLOTS:
    void init()
    {
        // Settings go back to their defaults before each test, so the TOKEN_DEFINITION handed to
        // the profiling is the default one, and each test gets its own empty store.
        Settings::reset_to_defaults();
        m_store = std::make_unique<ProfilingStore>();
    }
    void cleanup() { m_store.reset(); }

    void endsSentence_data()
    {
        QTest::addColumn<QString>("between");
        QTest::addColumn<bool>("ends");
        // An ending is a stop followed by spaces, quotes, brackets or the end of the span; a bare
        // "." counts too, which is why "Mr." puts the next Holmes at a sentence start.
        QTest::newRow("full stop") << QStringLiteral(". ") << true;
        QTest::newRow("abbreviation's stop") << QStringLiteral(".") << true;
        QTest::newRow("quote after the stop") << QStringLiteral(".\" ") << true;
        QTest::newRow("curly quote and bracket") << QStringLiteral("!\u201D (") << true;
        QTest::newRow("guillemet") << QStringLiteral("? \u00AB") << true;
        QTest::newRow("ellipsis and new paragraph") << QStringLiteral("...\n\n") << true;
        QTest::newRow("comma") << QStringLiteral(", ") << false;
        QTest::newRow("space only") << QStringLiteral(" ") << false;
        QTest::newRow("nothing") << QString() << false;
        // After the stop, a dash or a colon means the sentence goes on.
        QTest::newRow("dash after the stop") << QStringLiteral(". \u2014 ") << false;
        QTest::newRow("colon after quote") << QStringLiteral(".\": ") << false;
    }
    void endsSentence()
    {
        QFETCH(QString, between);
        QFETCH(bool, ends);
        // The rule reads UTF-8 bytes, so the QString is encoded and the view points into that
        // buffer, which must outlive the call.
        const QByteArray utf8 = between.toUtf8();
        QCOMPARE(CapitalisationRule::endsSentence(std::string_view(utf8.constData(), utf8.size())), ends);
    }

    void startsCapitalised_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("capitalised");
        QTest::newRow("capital") << QStringLiteral("Holmes") << true;
        QTest::newRow("small") << QStringLiteral("holmes") << false;
        QTest::newRow("accented capital") << QStringLiteral("\u00C9mile") << true;
        QTest::newRow("accented small") << QStringLiteral("\u00E9lan") << false;
        // A leading apostrophe is passed over to reach the letter, but digits are not: "42nd"
        // reads as not capitalised and "1984" has no letter at all.
        QTest::newRow("apostrophe first") << QStringLiteral("'Tis") << true;
        QTest::newRow("digits first") << QStringLiteral("42nd") << false;
        // U+01C5 is a title-case letter and counts as a capital.
        QTest::newRow("title case") << QStringLiteral("\u01C5emal") << true;
        QTest::newRow("no letter") << QStringLiteral("1984") << false;
    }
    void startsCapitalised()
    {
        QFETCH(QString, token);
        QFETCH(bool, capitalised);
        const QByteArray utf8 = token.toUtf8();
        QCOMPARE(CapitalisationRule::startsCapitalised(std::string_view(utf8.constData(), utf8.size())), capitalised);
    }

    // A name is a capitalised word (small letters after its capital) where no
    // sentence begins.
    void isName_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("name");
        // The text before the token decides whether a sentence starts there; no text at all, or
        // only an opening quote, counts as a start.
        QTest::newRow("within a sentence") << QStringLiteral("Tom") << QStringLiteral("We met ") << true;
        QTest::newRow("after a quoted remark") << QStringLiteral("Tom") << QStringLiteral("\"Yes,\" said ") << true;
        QTest::newRow("start of the text") << QStringLiteral("Tom") << QString() << false;
        QTest::newRow("start of the text, after a quote")
            << QStringLiteral("Tom") << QStringLiteral(" \u201C") << false;
        QTest::newRow("after a stop") << QStringLiteral("Tom") << QStringLiteral("It rained. ") << false;
        QTest::newRow("small letters") << QStringLiteral("tom") << QStringLiteral("We met ") << false;
        // All capitals and single letters fail the rule of small letters after the capital.
        QTest::newRow("all capitals") << QStringLiteral("SCRUTINIZED") << QStringLiteral("They ") << false;
        QTest::newRow("a single letter") << QStringLiteral("I") << QStringLiteral("and then ") << false;
        QTest::newRow("accented") << QStringLiteral("\u00C9mile") << QStringLiteral("with ") << true;
    }
    void isName()
    {
        QFETCH(QString, token);
        QFETCH(QString, before);
        QFETCH(bool, name);
        const QByteArray word = token.toUtf8(), text = before.toUtf8();
        QCOMPARE(CapitalisationRule::isName(
                     std::string_view(word.constData(), word.size()), std::string_view(text.constData(), text.size())),
            name);
    }

    // Holmes after "Mr." or a stop and quotes or brackets is at a sentence
    // start and not counted; "saw Holmes" and "saw Lestrade" are. A type seen
    // only at sentence starts has no share and comes last.
    void capitalisedShareOfLowerCasedTypes()
    {
        // holmes: 4 tokens in 2 texts, of which only "saw Holmes" is mid-sentence and it is
        // capitalised, so 100 %. lestrade: only "saw Lestrade" counts. watson's mid-sentence token
        // is small, so 0 %. baker's 2 tokens are both at starts, so its share is blank.
        profile();
        QCOMPARE(triageRows(m_texts, true),
            TestSupport::cells({ { "rank", "type", "freq", "range", "mid_sentence", "capitalised_%" },
                { "1", "holmes", "4", "2", "1", "100.00" }, { "2", "lestrade", "2", "1", "1", "100.00" },
                { "3", "watson", "2", "2", "1", "0.00" }, { "4", "baker", "2", "1", "0", "" } }));
    }

    // Without lower-casing each spelling is a type of its own.
    void caseSensitiveTypes()
    {
        // Case kept: "watson" and "Watson" split. The small one is mid-sentence; the capital one
        // appears only at the start of b.txt, so it has no share and ranks last.
        profile();
        QCOMPARE(triageRows(m_texts, false),
            TestSupport::cells({ { "rank", "type", "freq", "range", "mid_sentence", "capitalised_%" },
                { "1", "Holmes", "4", "2", "1", "100.00" }, { "2", "Lestrade", "2", "1", "1", "100.00" },
                { "3", "watson", "1", "1", "1", "0.00" }, { "4", "Baker", "2", "1", "0", "" },
                { "5", "Watson", "1", "1", "0", "" } }));
    }

    // Ignored words are known, and only the target texts count.
    void ignoredWordsAndOtherTextsLeftOut()
    {
        // baker is ignored and drops out; b.txt is not a target, so lestrade vanishes and holmes
        // keeps only the 3 tokens of a.txt.
        profile({ QStringLiteral("baker") });
        QCOMPARE(triageRows({ m_texts.at(0), m_texts.at(2) }, true),
            TestSupport::cells({ { "rank", "type", "freq", "range", "mid_sentence", "capitalised_%" },
                { "1", "holmes", "3", "1", "1", "100.00" }, { "2", "watson", "1", "1", "1", "0.00" } }));
    }

    // Rows stored out of their texts' order give the same table.
    void rowsOutOfOrder()
    {
        profile();
        const TextRows expected = triageRows(m_texts, true);
        // The profile rows are copied out in descending file_offset order and put back, so the
        // triage must not depend on the order rows are stored in.
        QVERIFY(m_store->connection
                    ->exec(QStringLiteral("CREATE TABLE shuffled AS SELECT * FROM profile ORDER BY file_offset DESC"))
                    .ok());
        QVERIFY(m_store->connection->exec(QStringLiteral("DELETE FROM profile")).ok());
        QVERIFY(m_store->connection->exec(QStringLiteral("INSERT INTO profile SELECT * FROM shuffled")).ok());
        QCOMPARE(triageRows(m_texts, true), expected);
    }

    void storeErrorIsReported()
    {
        profile();
        // With the profile table gone the triage must fail, and its message must name that table.
        QVERIFY(m_store->connection->exec(QStringLiteral("DROP TABLE profile")).ok());
        const Result<OffListTriage> triage = compute_off_list_triage(*m_store->connection, m_texts, true);
        QVERIFY(!triage.ok());
        QVERIFY(triage.error().contains(QStringLiteral("profile")));
    }
};

QTEST_GUILESS_MAIN(TestOffListTriage)
#include "test_offlisttriage.moc"
