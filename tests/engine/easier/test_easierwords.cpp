/*
 * Each test gets a fresh profiling store and the fixture database, opened in init. Tests that need
 * word levels build three word lists into the store, then make an EasierWordFinder from the levels
 * read back and the number of lists taken as known. Base forms, inflection and replacement text
 * are checked against data rows. Other tests write a spoiled copy of the fixture and expect open
 * or a later lookup to fail with a message naming the file. The last tests bound the work done per
 * word and build the whole type table for a short text.
 */
#include "../profiling/ProfilingFixture.h"

#include "easier/BaseForms.h"
#include "easier/EasierWordFinder.h"
#include "easier/EasierWords.h"
#include "easier/Inflector.h"
#include "easier/WordNetDatabase.h"
#include "easier/WordReplacement.h"
#include "statistics/StatsUpdate.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QtGlobal>

#include <sys/stat.h>

using namespace tallymere;

// Lets Inflection serve as a column type in the data-driven tests.
Q_DECLARE_METATYPE(tallymere::Inflection)

// The lexical database reader, its base forms and the simpler words it finds,
// on the small database of tests/data/wordnet (made by
// tests/data/scripts/make_wordnet_fixture.py) and levels from lists in a store.
class TestEasierWords : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProfilingStore> m_store;
    // Opened in init; tests that write a changed copy of the fixture replace it, and finder hands
    // the current one to each new finder.
    std::shared_ptr<const WordNetDatabase> m_database;

    // Turns a UTF-8 literal into a QString for the data rows.
    static QString s(const char *text) { return QString::fromUtf8(text); }

    static QString fixture() { return TestSupport::dataPath(QStringLiteral("wordnet")); }

    // Lists 1 to 3 of the tests; master, when given, is the master list's text.
    void buildLists(const QByteArray &master = {})
    {
        // List 1 holds the common words, list 2 the harder synonyms, and list 3 "at" and
        // "scrutinize". A tab puts further forms on a word's line, as with mouse and mice.
        m_store->build({ "see\ncheck\nlook\nmouse\tmice\nanimal\tanimals\nlarge\ndog\nthousand\nk\nblack\ntomcat\n"
                         "uncle\nbuy\ngo\ngive\nup\nthink\nover\ntrip\nhit\nget\npoliceman\npapers\n",
            "examine\ninspect\nprobe\nperceive\nrodent\ndevice\nhuge\n", "at\nscrutinize\n" });
        // Without a master list nothing further is rebuilt.
        if (master.isEmpty())
            return;
        // The master list is a global setting, which init restores to its default before every
        // test.
        Settings::MASTER_LIST = TestSupport::writeFile(m_store->dir.path(), QStringLiteral("master.txt"), master);
        // Rebuilding the base tables brings in the master list's families, as the gnawer row of
        // candidates_data relies on.
        const BaseTablesReport report = BaseTables::rebuild_all(*m_store->connection);
        QVERIFY2(report.ok(), qPrintable(report.storeError));
    }

    // known is how many lists, counting from list 1, are taken as known; the number in each
    // label's parentheses is the candidate's list. qFatal is used because QVERIFY can only return
    // from a function returning void.
    EasierWordFinder finder(int known)
    {
        Result<ListLevels> levels = ListLevels::read(*m_store->connection);
        if (!levels.ok())
            qFatal("%s", qPrintable(levels.error()));
        // The levels are read when the finder is made, so the lists must be built before this
        // call.
        return EasierWordFinder(m_database, std::move(levels).value(), known);
    }

    // Each candidate's label, with "*" appended for a more general word, which is the form the
    // expected lists use.
    static QStringList labels(const EasierWord &word)
    {
        QStringList result;
        for (const EasierCandidate &candidate : word.candidates)
            result.append(candidate_label(candidate) + (candidate.moreGeneral ? QStringLiteral("*") : QString()));
        return result;
    }

    // A copy of the fixture in a folder of its own, for tests that spoil it.
    QString copyFixture()
    {
        // Only the fixture's files are copied, into the store's folder, so tests spoil the copy
        // and not the shared fixture.
        const QString folder = m_store->dir.filePath(QStringLiteral("wordnet"));
        QDir().mkpath(folder);
        for (const QString &name : QDir(fixture()).entryList(QDir::Files))
            QFile::copy(QDir(fixture()).filePath(name), QDir(folder).filePath(name));
        return folder;
    }

private Q_SLOTS:
    void init()
    {
        // Each test starts from default settings, an empty store and the fixture database; a
        // failed open fails the test here.
        Settings::reset_to_defaults();
        m_store = std::make_unique<ProfilingStore>();
        const auto opened = WordNetDatabase::open(fixture());
        QVERIFY2(opened.ok(), qPrintable(opened.error()));
        m_database = opened.value();
    }
    void cleanup()
    {
        m_database.reset();
        m_store.reset();
    }

    void baseForms_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("expected"); // pos:lemma for each base form
        QTest::addColumn<Inflection>("inflection"); // of the first
        QTest::newRow("past") << s("scrutinized") << TestSupport::texts({ "verb:scrutinize" }) << Inflection::Past;
        QTest::newRow("third person") << s("scrutinizes") << TestSupport::texts({ "verb:scrutinize" })
                                      << Inflection::ThirdPerson;
        QTest::newRow("-ing") << s("scrutinizing") << TestSupport::texts({ "verb:scrutinize" })
                              << Inflection::PresentParticiple;
        QTest::newRow("-es to -e") << s("examines") << TestSupport::texts({ "verb:examine" })
                                   << Inflection::ThirdPerson;
        QTest::newRow("-ed") << s("checked") << TestSupport::texts({ "verb:check" }) << Inflection::Past;
        QTest::newRow("noun exception") << s("mice") << TestSupport::texts({ "noun:mouse" }) << Inflection::Plural;
        QTest::newRow("-men") << s("policemen") << TestSupport::texts({ "noun:policeman" }) << Inflection::Plural;
        QTest::newRow("verb exception, past") << s("saw") << TestSupport::texts({ "verb:see" }) << Inflection::Past;
        QTest::newRow("verb exception, participle")
            << s("seen") << TestSupport::texts({ "verb:see" }) << Inflection::PastParticiple;
        QTest::newRow("verb exception, -ing")
            << s("tripping") << TestSupport::texts({ "verb:trip" }) << Inflection::PresentParticiple;
        QTest::newRow("plural") << s("dogs") << TestSupport::texts({ "noun:dog" }) << Inflection::Plural;
        QTest::newRow("comparative") << s("vaster") << TestSupport::texts({ "adj:vast" }) << Inflection::Comparative;
        QTest::newRow("superlative") << s("largest") << TestSupport::texts({ "adj:large" }) << Inflection::Superlative;
        QTest::newRow("adjective exception")
            << s("biggest") << TestSupport::texts({ "adj:big" }) << Inflection::Superlative;
        QTest::newRow("lemma itself") << s("mouse") << TestSupport::texts({ "noun:mouse" }) << Inflection::None;
        // A collocation is looked up with its underscore, as it is written in the index.
        QTest::newRow("collocation") << s("look_at") << TestSupport::texts({ "verb:look_at" }) << Inflection::None;
        // Treating the -ss ending as a plural must give no base form.
        QTest::newRow("-ss is no plural") << s("mousess") << TestSupport::texts({}) << Inflection::None;
        QTest::newRow("unknown") << s("zyzzyva") << TestSupport::texts({}) << Inflection::None;
        // These words sort before the index's first entry and after its last, so they test both
        // ends of the lookup.
        QTest::newRow("before the first lemma") << s("a") << TestSupport::texts({}) << Inflection::None;
        QTest::newRow("after the last lemma") << s("zzz") << TestSupport::texts({}) << Inflection::None;
    }
    void baseForms()
    {
        QFETCH(QString, form);
        QFETCH(QStringList, expected);
        QFETCH(Inflection, inflection);
        // base_forms takes UTF-8 bytes, and the lemma comes back as bytes.
        const QList<BaseForm> bases = base_forms(*m_database, form.toUtf8());
        QStringList found;
        // fileSuffix gives the part of speech in the same form as the expected "verb:" and "noun:"
        // labels.
        for (const BaseForm &base : bases)
            found.append(WordNetDatabase::fileSuffix(base.pos) + QLatin1Char(':') + QString::fromUtf8(base.lemma));
        QCOMPARE(found, expected);
        // Only the first base form's inflection is checked; rows with no base form have none to
        // check.
        if (!bases.isEmpty())
            QCOMPARE(bases.first().inflection, inflection);
    }

    void indexAndSynsets()
    {
        WordNetIndexEntry entry;
        const Result<bool> found = m_database->findIndex(WordNetPos::Verb, "scrutinize", entry);
        QVERIFY(found.ok() && found.value());
        QCOMPARE(entry.taggedSenses, 2);
        QCOMPARE(entry.synsetOffsets.size(), 2);
        // The index gives the senses in frequency order, not in the data file's.
        QVERIFY(entry.synsetOffsets.at(0) > entry.synsetOffsets.at(1));
        const Result<WordNetSynset> synset = m_database->synset(WordNetPos::Verb, entry.synsetOffsets.at(0));
        QVERIFY2(synset.ok(), qPrintable(synset.error()));
        QCOMPARE(synset->lemmas, (QList<QByteArray> { "scrutinize", "scrutinise", "inspect" }));
        // The synset line gives exactly one hypernym pointer.
        QCOMPARE(synset->hypernyms.size(), 1);
        // The adjective marker is no part of the lemma.
        QVERIFY(m_database->findIndex(WordNetPos::Adjective, "vast", entry).value());
        QVERIFY(m_database->synset(WordNetPos::Adjective, entry.synsetOffsets.at(0))->lemmas.contains("vast"));
    }

    void candidates_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("known");
        QTest::addColumn<QByteArray>("master");
        QTest::addColumn<QString>("baseForm");
        QTest::addColumn<QStringList>("expected"); // * marks a more general word
        // Synonyms by sense order and tag count, then the hypernyms' lemmas;
        // "scrutinise" is in no list, "look at" waits for "at" in list 3.
        QTest::newRow("two lists known") << s("scrutinized") << 2 << QByteArray() << s("scrutinize")
                                         << TestSupport::texts(
                                                { "inspect (2)", "probe (2)", "check (1)*", "examine (2)*" });
        // A capitalised word still gives the lower-case base form; with list 3 known, "at"
        // completes "look at".
        QTest::newRow("collocation once all its words are known")
            << s("Scrutinized") << 3 << QByteArray() << s("scrutinize")
            << TestSupport::texts({ "inspect (2)", "probe (2)", "check (1)*", "examine (2)*", "look at (3)*" });
        // With one list known, only "check" remains, a more general word from list 1.
        QTest::newRow("one list known") << s("scrutinized") << 1 << QByteArray() << s("scrutinize")
                                        << TestSupport::texts({ "check (1)*" });
        // Both senses of mouse contribute a more general word.
        QTest::newRow("irregular plural, both senses")
            << s("mice") << 2 << QByteArray() << s("mouse") << TestSupport::texts({ "rodent (2)*", "device (2)*" });
        // The master list's line for rodent adds gnawer, which follows rodent, the word whose
        // family it joins.
        QTest::newRow("family through the master list")
            << s("mice") << 2 << QByteArray("rodent\trodents\tgnawer\n") << s("mouse")
            << TestSupport::texts({ "rodent (2)*", "gnawer (2)*", "device (2)*" });
        // "k" is in list 1, but single letters are not offered; "thousand" is, as a synonym.
        QTest::newRow("no single letters")
            << s("grand") << 2 << QByteArray() << s("grand") << TestSupport::texts({ "thousand (1)" });
        // An unknown word is no error: it gives an empty base form and no candidates.
        QTest::newRow("not in the database")
            << s("zyzzyva") << 2 << QByteArray() << QString() << TestSupport::texts({});
        // With no list known, the base form is still found but nothing is offered.
        QTest::newRow("nothing known") << s("dogs") << 0 << QByteArray() << s("dog") << TestSupport::texts({});
        // "Tom"'s disparaging sense gives neither its synonym nor its hypernym ("Black").
        QTest::newRow("offensive sense left out")
            << s("tom") << 2 << QByteArray() << s("tom") << TestSupport::texts({ "tomcat (1)" });
    }
    void candidates()
    {
        QFETCH(QString, word);
        QFETCH(int, known);
        QFETCH(QByteArray, master);
        QFETCH(QString, baseForm);
        QFETCH(QStringList, expected);
        // The lists are built before finder, which reads their levels.
        buildLists(master);
        const Result<EasierWord> easier = finder(known).find(word);
        QVERIFY2(easier.ok(), qPrintable(easier.error()));
        QCOMPARE(easier->baseForm, baseForm);
        QCOMPARE(labels(easier.value()), expected);
    }

    void inflect_data()
    {
        QTest::addColumn<QString>("lemma");
        QTest::addColumn<int>("pos");
        QTest::addColumn<Inflection>("inflection");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("known");
        // Parts of speech go into the rows as int and are cast back in inflect.
        const int noun = int(WordNetPos::Noun), verb = int(WordNetPos::Verb), adj = int(WordNetPos::Adjective),
                  adv = int(WordNetPos::Adverb);
        // The exception lists read backwards.
        QTest::newRow("irregular past") << s("buy") << verb << Inflection::Past << s("bought") << true;
        QTest::newRow("past apart from the participle") << s("go") << verb << Inflection::Past << s("went") << true;
        QTest::newRow("participle apart from the past")
            << s("go") << verb << Inflection::PastParticiple << s("gone") << true;
        QTest::newRow("the past serves as participle")
            << s("buy") << verb << Inflection::PastParticiple << s("bought") << true;
        QTest::newRow("see") << s("see") << verb << Inflection::Past << s("saw") << true;
        QTest::newRow("doubled consonant, past") << s("stop") << verb << Inflection::Past << s("stopped") << true;
        QTest::newRow("doubled consonant, -ing")
            << s("trip") << verb << Inflection::PresentParticiple << s("tripping") << true;
        QTest::newRow("irregular plural") << s("mouse") << noun << Inflection::Plural << s("mice") << true;
        QTest::newRow("irregular comparative") << s("big") << adj << Inflection::Comparative << s("bigger") << true;
        // The head of a collocation.
        QTest::newRow("verb collocation") << s("give up") << verb << Inflection::Past << s("gave up") << true;
        QTest::newRow("verb collocation, irregular")
            << s("think over") << verb << Inflection::Past << s("thought over") << true;
        QTest::newRow("noun collocation")
            << s("computer mouse") << noun << Inflection::Plural << s("computer mice") << true;
        QTest::newRow("verb collocation, regular")
            << s("look at") << verb << Inflection::Past << s("looked at") << true;
        // The spelling rules.
        QTest::newRow("-ed") << s("check") << verb << Inflection::Past << s("checked") << true;
        QTest::newRow("-d") << s("examine") << verb << Inflection::Past << s("examined") << true;
        QTest::newRow("-ied") << s("study") << verb << Inflection::Past << s("studied") << true;
        QTest::newRow("two syllables, no doubling") << s("visit") << verb << Inflection::Past << s("visited") << true;
        QTest::newRow("-ing drops e") << s("examine") << verb << Inflection::PresentParticiple << s("examining")
                                      << true;
        QTest::newRow("-ing keeps ee") << s("see") << verb << Inflection::PresentParticiple << s("seeing") << true;
        QTest::newRow("-ie to -ying") << s("die") << verb << Inflection::PresentParticiple << s("dying") << true;
        QTest::newRow("third person -es") << s("go") << verb << Inflection::ThirdPerson << s("goes") << true;
        QTest::newRow("third person -ies") << s("carry") << verb << Inflection::ThirdPerson << s("carries") << true;
        QTest::newRow("plural -es") << s("box") << noun << Inflection::Plural << s("boxes") << true;
        QTest::newRow("plural -ies") << s("puppy") << noun << Inflection::Plural << s("puppies") << true;
        QTest::newRow("plural after a vowel y") << s("day") << noun << Inflection::Plural << s("days") << true;
        QTest::newRow("compound of man") << s("policeman") << noun << Inflection::Plural << s("policemen") << true;
        // known is false when the lemma comes back unchanged because no form could be made;
        // "human" is not taken for a compound of man.
        QTest::newRow("ending in man, no compound") << s("human") << noun << Inflection::Plural << s("human") << false;
        // A noun that is already plural is returned as it is, and counts as known.
        QTest::newRow("already plural") << s("papers") << noun << Inflection::Plural << s("papers") << true;
        QTest::newRow("the same in both numbers") << s("news") << noun << Inflection::Plural << s("news") << false;
        QTest::newRow("comparative drops e") << s("large") << adj << Inflection::Comparative << s("larger") << true;
        QTest::newRow("superlative -iest") << s("tiny") << adj << Inflection::Superlative << s("tiniest") << true;
        // Long adjectives and -ly adverbs take "more" and "most" instead of an ending.
        QTest::newRow("long adjective") << s("beautiful") << adj << Inflection::Comparative << s("more beautiful")
                                        << true;
        QTest::newRow("adverb in -ly") << s("quickly") << adv << Inflection::Superlative << s("most quickly") << true;
        // No form is invented: these would need a doubled consonant, or a choice of forms.
        QTest::newRow("hit has no listed past") << s("hit") << verb << Inflection::Past << s("hit") << false;
        QTest::newRow("hot has no listed comparative")
            << s("hot") << adj << Inflection::Comparative << s("hot") << false;
        // A verb with more than one listed past gives no form.
        QTest::newRow("several pasts") << s("be") << verb << Inflection::Past << s("be") << false;
        QTest::newRow("collocation without a form")
            << s("hit upon") << verb << Inflection::Past << s("hit upon") << false;
        // Inflection::None returns the lemma, and it counts as known.
        QTest::newRow("no inflection") << s("go") << verb << Inflection::None << s("go") << true;
    }
    void inflect()
    {
        QFETCH(QString, lemma);
        QFETCH(int, pos);
        QFETCH(Inflection, inflection);
        QFETCH(QString, expected);
        QFETCH(bool, known);
        // Each row uses a fresh Inflector on the shared database.
        const InflectedForm form = Inflector(m_database).inflect(lemma, static_cast<WordNetPos>(pos), inflection);
        QCOMPARE(form.text, expected);
        QCOMPARE(form.known, known);
    }

    // Every form of a word, as a word family from a plain list needs them.
    void formsOfAWord()
    {
        const Inflector inflector(m_database);
        // forms lists the inflected forms without the lemma itself, and only those the inflector
        // can make: "hit" gets no past, as in its inflect rows.
        QCOMPARE(inflector.forms(s("go"), WordNetPos::Verb), TestSupport::texts({ "goes", "went", "gone", "going" }));
        QCOMPARE(inflector.forms(s("hit"), WordNetPos::Verb), TestSupport::texts({ "hits", "hitting" }));
        QCOMPARE(inflector.forms(s("mouse"), WordNetPos::Noun), TestSupport::texts({ "mice" }));
        QCOMPARE(inflector.forms(s("large"), WordNetPos::Adjective), TestSupport::texts({ "larger", "largest" }));
    }

    // The text that replaces a word: the finder's form of the candidate in the
    // word's inflection, in the word's letter case.
    void replacement_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("known");
        // word is an inflected word from a text, candidate a word the finder must offer for it
        // with lists 1 and 2 known, and expected the text that replaces the word.
        QTest::newRow("irregular past") << s("purchased") << s("buy") << s("bought") << true;
        // A capital first letter carries over; an all upper-case word makes the whole replacement
        // upper case, collocations included.
        QTest::newRow("capitalised") << s("Departed") << s("go") << s("Went") << true;
        QTest::newRow("upper case collocation") << s("ABANDONED") << s("give up") << s("GAVE UP") << true;
        QTest::newRow("irregular head") << s("pondered") << s("think over") << s("thought over") << true;
        QTest::newRow("doubled consonant") << s("stumbling") << s("trip") << s("tripping") << true;
        QTest::newRow("-ing from the list") << s("acquiring") << s("get") << s("getting") << true;
        // The plural of "Inspectors" makes policeman plural, and the capital letter carries over.
        QTest::newRow("compound plural") << s("Inspectors") << s("policeman") << s("Policemen") << true;
        QTest::newRow("plural lemma") << s("DOCUMENTS") << s("papers") << s("PAPERS") << true;
        QTest::newRow("regular plural") << s("Dogs") << s("animal") << s("Animals") << true;
        // When no form is known, the candidate's base form is used and formKnown is false.
        QTest::newRow("no known past: the base form") << s("glanced") << s("hit") << s("hit") << false;
    }
    void replacement()
    {
        QFETCH(QString, word);
        QFETCH(QString, candidate);
        QFETCH(QString, expected);
        QFETCH(bool, known);
        buildLists();
        const Result<EasierWord> easier = finder(2).find(word);
        QVERIFY2(easier.ok(), qPrintable(easier.error()));
        // The candidate is looked up by its word; if it is absent, the failure message lists every
        // label found.
        const auto found = std::find_if(easier->candidates.cbegin(), easier->candidates.cend(),
            [&](const EasierCandidate &c) { return c.word == candidate; });
        QVERIFY2(found != easier->candidates.cend(), qPrintable(labels(*easier).join(s(", "))));
        QCOMPARE(WordReplacement::replacement(word, *found), expected);
        QCOMPARE(found->formKnown, known);
    }

    void missingFile()
    {
        const QString folder = copyFixture();
        // With one data file gone, open fails and names that file; a folder that does not exist
        // fails as well.
        QVERIFY(QFile::remove(QDir(folder).filePath(QStringLiteral("data.noun"))));
        const auto opened = WordNetDatabase::open(folder);
        QVERIFY(!opened.ok());
        QVERIFY(opened.error().startsWith(WordNetDatabase::missingMessage()));
        QVERIFY(opened.error().contains(QStringLiteral("data.noun")));
        QVERIFY(!WordNetDatabase::open(m_store->dir.filePath(QStringLiteral("nowhere"))).ok());
    }

    void damagedFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("message");
        QByteArray data;
        {
            QFile file(QDir(fixture()).filePath(QStringLiteral("data.noun")));
            QVERIFY(file.open(QIODevice::ReadOnly));
            data = file.readAll();
        }
        // Each row spoils one file and names a word whose lookup must meet the damage; here
        // data.noun is cut to its first half.
        QTest::newRow("data file cut short")
            << s("data.noun") << data.first(data.size() / 2) << s("documents") << s("data.noun");
        QByteArray shifted = data;
        // A line is inserted after the line holding the first "00000", so every later byte moves
        // and the index's offsets no longer reach the synsets they name.
        shifted.insert(data.indexOf('\n', data.indexOf("00000")) + 1, "garbage\n");
        QTest::newRow("offsets shifted") << s("data.noun") << shifted << s("dogs") << s("data.noun");
        QByteArray badCount = data;
        // The field before the first "@" pointer becomes non-numeric.
        badCount.replace(" 001 @", " 9zz @");
        QTest::newRow("pointer count") << s("data.noun") << badCount << s("mice") << s("data.noun");
        QByteArray index;
        {
            QFile file(QDir(fixture()).filePath(QStringLiteral("index.noun")));
            QVERIFY(file.open(QIODevice::ReadOnly));
            index = file.readAll();
        }
        QByteArray badLine = index;
        // A number field in dog's index line becomes "x".
        badLine.replace("dog n 1", "dog n x");
        QTest::newRow("index line") << s("index.noun") << badLine << s("dogs") << s("index.noun");
        // A line past the bound, met on the index's binary search.
        QByteArray longLine = index;
        // "deer" sorts before "dog", so the file stays in order while the oversized line sits
        // right before the entry being searched for.
        longLine.insert(longLine.indexOf("dog n"), "deer " + QByteArray(WordNetDatabase::kMaxLineBytes, 'x') + '\n');
        QTest::newRow("index line past the bound") << s("index.noun") << longLine << s("dogs") << s("longer than");
        QByteArray longSynset = data;
        // The gloss is replaced by one longer than the line bound, which makes its synset line too
        // long as well.
        const QByteArray longGloss = "| " + QByteArray(WordNetDatabase::kMaxLineBytes, 'x');
        longSynset.replace("| a domesticated canine", longGloss);
        QTest::newRow("synset line past the bound") << s("data.noun") << longSynset << s("dogs") << s("data.noun");
    }
    void damagedFile()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, word);
        QFETCH(QString, message);
        buildLists();
        const QString folder = copyFixture();
        TestSupport::writeFile(folder, file, bytes);
        const auto opened = WordNetDatabase::open(folder);
        // Open does not detect the damage; only the lookup reads the spoiled part.
        QVERIFY2(opened.ok(), qPrintable(opened.error()));
        m_database = opened.value();
        const Result<EasierWord> easier = finder(2).find(word);
        QVERIFY(!easier.ok());
        // The error must name the file, or the exceeded bound, and say that the data is damaged.
        QVERIFY2(easier.error().contains(message) && easier.error().contains(QStringLiteral("damaged")),
            qPrintable(easier.error()));
    }

    // A folder a settings file names may hold anything: what is no database of
    // words is refused when it is opened, with the file and the fault named,
    // and nothing blocks or fills the memory.
    void hostileFolder_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("kind"); // "fifo", "device", "empty", "bytes"
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("index as a named pipe") << s("index.noun") << s("fifo") << QByteArray() << s("a named pipe");
        QTest::newRow("exception list as a device")
            << s("noun.exc") << s("device") << QByteArray() << s("not a regular file (a device)");
        // Every file is emptied, so the row names no single file.
        QTest::newRow("empty files") << s("") << s("empty") << QByteArray() << s("holds no entries");
        QTest::newRow("index of another kind")
            << s("index.verb") << s("bytes") << QByteArray("GIF89a\x01\x00\n") << s("first entry cannot be read");
        QTest::newRow("data of another kind")
            << s("data.adj") << s("bytes") << QByteArray("  1 header\nnot a synset\n") << s("first synset");
        // One byte over the size bound for an exception list.
        QTest::newRow("exception list past the bound")
            << s("verb.exc") << s("bytes") << QByteArray(WordNetDatabase::kMaxExceptionBytes + 1, 'a')
            << s("larger than 8 MB");
        QTest::newRow("exception line past the bound")
            << s("adj.exc") << s("bytes") << QByteArray(WordNetDatabase::kMaxLineBytes + 1, 'a') << s("longer than");
    }
    void hostileFolder()
    {
        QFETCH(QString, file);
        QFETCH(QString, kind);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const QString folder = copyFixture();
        const QString path = QDir(folder).filePath(file);
        if (kind == QLatin1String("fifo")) {
            QFile::remove(path);
            // A named pipe takes the index's place; where mkfifo fails, the row is skipped.
            if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
                QSKIP("named pipes cannot be made here");
        } else if (kind == QLatin1String("device")) {
            QFile::remove(path);
            // noun.exc becomes a symbolic link to /dev/zero, which reads as endless zero bytes.
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        } else if (kind == QLatin1String("empty")) {
            for (const QString &name : QDir(folder).entryList(QDir::Files))
                TestSupport::writeFile(folder, name, QByteArray());
        } else {
            TestSupport::writeFile(folder, file, bytes);
        }
        // Every kind must fail at open, not at a later lookup, with the shared missing-database
        // message followed by the fault.
        const auto opened = WordNetDatabase::open(folder);
        QVERIFY(!opened.ok());
        QVERIFY2(opened.error().startsWith(WordNetDatabase::missingMessage()) && opened.error().contains(message),
            qPrintable(opened.error()));
    }

    // One index line naming a synset many times, whose line names itself as
    // many times as its hypernym: each synset is read once, so the word costs
    // next to nothing and its one sense is offered once.
    void selfNamingSynsets()
    {
        constexpr int n = 2000;
        const QString folder = copyFixture();
        // The header is 21 bytes, so the synset line starts at byte 21 and offset is "00000021",
        // the value every pointer and index sense below repeats.
        const QByteArray header = "  1 made by the test\n";
        const QByteArray offset = QByteArray::number(header.size()).rightJustified(8, '0');
        // A synset holding the lemmas loop and look, with 2000 hypernym pointers, each to its own
        // offset.
        QByteArray synset = offset + " 05 n 02 loop 0 look 0 " + QByteArray::number(n).rightJustified(3, '0');
        for (int i = 0; i < n; ++i)
            synset += " @ " + offset + " n 0000";
        TestSupport::writeFile(folder, QStringLiteral("data.noun"), header + synset + " | a loop\n");
        // The index line gives loop 2000 senses, all at the same offset.
        QByteArray line = "loop n " + QByteArray::number(n) + " 1 @ " + QByteArray::number(n) + " 0";
        for (int i = 0; i < n; ++i)
            line += ' ' + offset;
        TestSupport::writeFile(folder, QStringLiteral("index.noun"), header + line + '\n');
        const auto opened = WordNetDatabase::open(folder);
        QVERIFY2(opened.ok(), qPrintable(opened.error()));
        m_database = opened.value();
        buildLists();
        const Result<EasierWord> easier = finder(2).find(QStringLiteral("loop"));
        QVERIFY2(easier.ok(), qPrintable(easier.error()));
        // loop is in no list and the synset is its own hypernym, so look is offered once, as a
        // synonym.
        QCOMPARE(labels(easier.value()), TestSupport::texts({ "look (1)" }));
    }

    // A word with more senses than any word of the real database ends in a
    // message, not in minutes of work.
    void workPerWordIsBounded()
    {
        const QString folder = copyFixture();
        const QByteArray header = "  1 made by the test\n";
        // Ten senses more than the finder's step bound, each a one-line synset of its own.
        constexpr qsizetype n = EasierWordFinder::kMaxStepsPerWord + 10;
        constexpr qsizetype width = 40; // every line as wide, so that the offsets are known
        // The index line gives wide n senses and no pointers; its offsets are appended in the
        // loop.
        QByteArray data = header, line = "wide n " + QByteArray::number(n) + " 0 " + QByteArray::number(n) + " 0";
        for (qsizetype k = 0; k < n; ++k) {
            const QByteArray offset = QByteArray::number(header.size() + k * width).rightJustified(8, '0');
            // Each line is padded to 39 characters plus the newline, so line k starts at 21 + 40k:
            // 21, 61, 101 and so on.
            data += QByteArray(offset + " 05 n 01 wide 0 000 | a sense").leftJustified(width - 1, ' ') + '\n';
            line += ' ' + offset;
        }
        TestSupport::writeFile(folder, QStringLiteral("data.noun"), data);
        TestSupport::writeFile(folder, QStringLiteral("index.noun"), header + line + '\n');
        const auto opened = WordNetDatabase::open(folder);
        QVERIFY2(opened.ok(), qPrintable(opened.error()));
        m_database = opened.value();
        buildLists();
        const Result<EasierWord> easier = finder(2).find(QStringLiteral("wide"));
        QVERIFY(!easier.ok());
        // The bound makes the lookup fail with a message instead of working through every sense.
        QVERIFY2(easier.error().contains(QStringLiteral("too many senses")), qPrintable(easier.error()));
    }

    void typesOfTexts()
    {
        buildLists();
        const QString text = TestSupport::writeFile(m_store->dir.path(), QStringLiteral("a.txt"),
            "The dog scrutinized the mice. Dogs and mice. A zyzzyva saw it.");
        // The text is profiled into the store first, and profiling must report no errors.
        QVERIFY(profile_target_texts(*m_store->connection, { text }, Settings::TOKEN_DEFINITION).isEmpty());
        const auto types = compute_easier_words(*m_store->connection, { text }, true, finder(1));
        QVERIFY2(types.ok(), qPrintable(types.error()));
        // One candidate column in the table.
        const TextRows rows = easier_words_rows(types.value(), 1);
        // Upper and lower case count as one type, equal frequencies come in alphabetical order, a
        // type with no base form has empty cells, and only the first candidate is shown.
        QCOMPARE(rows.first(), (TestSupport::texts({ "type", "frequency", "base form", "candidate 1" })));
        // Lists 2 and 3 and the words in no list, by frequency: "dog", "mice" and "see" are known.
        QCOMPARE(rows.mid(1),
            (TestSupport::cells({ { "the", "2", "" }, { "a", "1", "" }, { "and", "1", "" },
                { "dogs", "1", "dog", "animal (1)" }, { "it", "1", "" }, { "saw", "1", "see" },
                { "scrutinized", "1", "scrutinize", "check (1)" }, { "zyzzyva", "1", "" } })));
    }

    // The Debian package's data, when installed.
    void installedData()
    {
        // The system's WordNet folder; the test is skipped when data.noun is absent.
        const QString folder = QStringLiteral("/usr/share/wordnet");
        if (!QFile::exists(folder + QStringLiteral("/data.noun")))
            QSKIP("WordNet is not installed");
        const auto opened = WordNetDatabase::open(folder);
        QVERIFY2(opened.ok(), qPrintable(opened.error()));
        m_database = opened.value();
        QCOMPARE(base_forms(*m_database, "scrutinized").first().lemma, QByteArray("scrutinize"));
        QCOMPARE(base_forms(*m_database, "mice").first().lemma, QByteArray("mouse"));
        // A single list of common words, so "examine" must come out as a more general word from
        // list 1.
        m_store->build({ "look\nat\nexamine\ncheck\nsee\nstudy\n" });
        const Result<EasierWord> easier = finder(1).find(QStringLiteral("scrutinized"));
        QVERIFY2(easier.ok(), qPrintable(easier.error()));
        QVERIFY2(
            labels(easier.value()).contains(QStringLiteral("examine (1)*")), qPrintable(labels(*easier).join(s(", "))));
    }
};

QTEST_GUILESS_MAIN(TestEasierWords)
#include "test_easierwords.moc"
