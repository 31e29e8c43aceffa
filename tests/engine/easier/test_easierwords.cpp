#include "../profiling/ProfilingFixture.h"

#include "easier/BaseForms.h"
#include "easier/EasierWordFinder.h"
#include "easier/EasierWords.h"
#include "easier/WordNetDatabase.h"
#include "easier/WordReplacement.h"
#include "statistics/StatsUpdate.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace tallymere;

Q_DECLARE_METATYPE(tallymere::Inflection)

// The lexical database reader, its base forms and the simpler words it finds,
// on the small database of tests/data/wordnet (made by
// tests/data/scripts/make_wordnet_fixture.py) and levels from lists in a store.
class TestEasierWords : public QObject
{
    Q_OBJECT

    std::unique_ptr<ProfilingStore> m_store;
    std::shared_ptr<const WordNetDatabase> m_database;

    static QString s(const char *text) { return QString::fromUtf8(text); }
    static QStringList sl(std::initializer_list<const char *> texts)
    {
        QStringList list;
        for (const char *text : texts)
            list.append(s(text));
        return list;
    }
    static QList<QStringList> rowsOf(std::initializer_list<std::initializer_list<const char *>> rows)
    {
        QList<QStringList> list;
        for (const auto &row : rows)
            list.append(sl(row));
        return list;
    }

    static QString fixture() { return TestSupport::dataPath(QStringLiteral("wordnet")); }

    // Lists 1 to 3 of the tests; master, when given, is the master list's text.
    void buildLists(const QByteArray &master = {})
    {
        m_store->build({ "see\ncheck\nlook\nmouse\tmice\nanimal\tanimals\nlarge\ndog\nthousand\nk\n",
            "examine\ninspect\nprobe\nperceive\nrodent\ndevice\nhuge\n", "at\nscrutinize\n" });
        if (master.isEmpty())
            return;
        Settings::MASTER_LIST = TestSupport::writeFile(m_store->dir.path(), QStringLiteral("master.txt"), master);
        const BaseTablesReport report = BaseTables::rebuild_all(*m_store->connection);
        QVERIFY2(report.ok(), qPrintable(report.storeError));
    }

    EasierWordFinder finder(int known)
    {
        Result<ListLevels> levels = ListLevels::read(*m_store->connection);
        if (!levels.ok())
            qFatal("%s", qPrintable(levels.error()));
        return EasierWordFinder(m_database, std::move(levels).value(), known);
    }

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
        const QString folder = m_store->dir.filePath(QStringLiteral("wordnet"));
        QDir().mkpath(folder);
        for (const QString &name : QDir(fixture()).entryList(QDir::Files))
            QFile::copy(QDir(fixture()).filePath(name), QDir(folder).filePath(name));
        return folder;
    }

private Q_SLOTS:
    void init()
    {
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
        QTest::newRow("past") << s("scrutinized") << sl({ "verb:scrutinize" }) << Inflection::Ed;
        QTest::newRow("third person") << s("scrutinizes") << sl({ "verb:scrutinize" }) << Inflection::S;
        QTest::newRow("-ing") << s("scrutinizing") << sl({ "verb:scrutinize" }) << Inflection::Ing;
        QTest::newRow("-es to -e") << s("examines") << sl({ "verb:examine" }) << Inflection::S;
        QTest::newRow("-ed") << s("checked") << sl({ "verb:check" }) << Inflection::Ed;
        QTest::newRow("noun exception") << s("mice") << sl({ "noun:mouse" }) << Inflection::None;
        QTest::newRow("plural") << s("dogs") << sl({ "noun:dog" }) << Inflection::S;
        QTest::newRow("comparative") << s("vaster") << sl({ "adj:vast" }) << Inflection::Er;
        QTest::newRow("superlative") << s("largest") << sl({ "adj:large" }) << Inflection::Est;
        QTest::newRow("adjective exception") << s("bigger") << sl({ "adj:big" }) << Inflection::None;
        QTest::newRow("lemma itself") << s("mouse") << sl({ "noun:mouse" }) << Inflection::None;
        QTest::newRow("collocation") << s("look_at") << sl({ "verb:look_at" }) << Inflection::None;
        QTest::newRow("-ss is no plural") << s("mousess") << sl({}) << Inflection::None;
        QTest::newRow("unknown") << s("zyzzyva") << sl({}) << Inflection::None;
        QTest::newRow("before the first lemma") << s("a") << sl({}) << Inflection::None;
        QTest::newRow("after the last lemma") << s("zzz") << sl({}) << Inflection::None;
    }
    void baseForms()
    {
        QFETCH(QString, form);
        QFETCH(QStringList, expected);
        QFETCH(Inflection, inflection);
        const QList<BaseForm> bases = base_forms(*m_database, form.toUtf8());
        QStringList found;
        for (const BaseForm &base : bases)
            found.append(WordNetDatabase::fileSuffix(base.pos) + QLatin1Char(':') + QString::fromUtf8(base.lemma));
        QCOMPARE(found, expected);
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
                                         << sl({ "inspect (2)", "probe (2)", "check (1)*", "examine (2)*" });
        QTest::newRow("collocation once all its words are known")
            << s("Scrutinized") << 3 << QByteArray() << s("scrutinize")
            << sl({ "inspect (2)", "probe (2)", "check (1)*", "examine (2)*", "look at (3)*" });
        QTest::newRow("one list known") << s("scrutinized") << 1 << QByteArray() << s("scrutinize")
                                        << sl({ "check (1)*" });
        QTest::newRow("irregular plural, both senses")
            << s("mice") << 2 << QByteArray() << s("mouse") << sl({ "rodent (2)*", "device (2)*" });
        QTest::newRow("family through the master list")
            << s("mice") << 2 << QByteArray("rodent\trodents\tgnawer\n") << s("mouse")
            << sl({ "rodent (2)*", "gnawer (2)*", "device (2)*" });
        QTest::newRow("no single letters") << s("grand") << 2 << QByteArray() << s("grand") << sl({ "thousand (1)" });
        QTest::newRow("not in the database") << s("zyzzyva") << 2 << QByteArray() << QString() << sl({});
        QTest::newRow("nothing known") << s("dogs") << 0 << QByteArray() << s("dog") << sl({});
    }
    void candidates()
    {
        QFETCH(QString, word);
        QFETCH(int, known);
        QFETCH(QByteArray, master);
        QFETCH(QString, baseForm);
        QFETCH(QStringList, expected);
        buildLists(master);
        const Result<EasierWord> easier = finder(known).find(word);
        QVERIFY2(easier.ok(), qPrintable(easier.error()));
        QCOMPARE(easier->baseForm, baseForm);
        QCOMPARE(labels(easier.value()), expected);
    }

    void replacement_data()
    {
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<int>("pos");
        QTest::addColumn<Inflection>("inflection");
        QTest::addColumn<QString>("expected");
        const int noun = int(WordNetPos::Noun), verb = int(WordNetPos::Verb), adj = int(WordNetPos::Adjective);
        QTest::newRow("plain") << s("mouse") << s("rodent") << noun << Inflection::None << s("rodent");
        QTest::newRow("capital and plural") << s("Dogs") << s("animal") << noun << Inflection::S << s("Animals");
        QTest::newRow("all capitals") << s("DOGS") << s("animal") << noun << Inflection::S << s("ANIMALS");
        QTest::newRow("plural -es") << s("foxes") << s("box") << noun << Inflection::S << s("boxes");
        QTest::newRow("plural -ies") << s("dogs") << s("puppy") << noun << Inflection::S << s("puppies");
        QTest::newRow("past -ed") << s("scrutinized") << s("check") << verb << Inflection::Ed << s("checked");
        QTest::newRow("past -d") << s("scrutinized") << s("examine") << verb << Inflection::Ed << s("examined");
        QTest::newRow("past -ied") << s("scrutinized") << s("study") << verb << Inflection::Ed << s("studied");
        QTest::newRow("-ing drops e") << s("scrutinizing") << s("examine") << verb << Inflection::Ing << s("examining");
        QTest::newRow("-ing keeps ee") << s("scrutinizing") << s("see") << verb << Inflection::Ing << s("seeing");
        QTest::newRow("verb collocation inflects its first word")
            << s("Scrutinized") << s("look at") << verb << Inflection::Ed << s("Looked at");
        QTest::newRow("noun collocation inflects its last word")
            << s("mice") << s("computer mouse") << noun << Inflection::S << s("computer mouses");
        QTest::newRow("comparative") << s("vaster") << s("large") << adj << Inflection::Er << s("larger");
        QTest::newRow("superlative -iest") << s("vastest") << s("tiny") << adj << Inflection::Est << s("tiniest");
    }
    void replacement()
    {
        QFETCH(QString, original);
        QFETCH(QString, candidate);
        QFETCH(int, pos);
        QFETCH(Inflection, inflection);
        QFETCH(QString, expected);
        const EasierCandidate given { candidate, 0, false, static_cast<WordNetPos>(pos), inflection };
        QCOMPARE(WordReplacement::replacement(original, given), expected);
    }

    void replacementKeepsTheFinderInflection()
    {
        buildLists();
        const Result<EasierWord> easier = finder(2).find(QStringLiteral("Dogs"));
        QVERIFY(easier.ok());
        QCOMPARE(easier->candidates.size(), 1);
        QCOMPARE(WordReplacement::replacement(QStringLiteral("Dogs"), easier->candidates.first()),
            QStringLiteral("Animals"));
    }

    void missingFile()
    {
        const QString folder = copyFixture();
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
        QTest::newRow("data file cut short")
            << s("data.noun") << data.first(data.size() / 2) << s("mice") << s("data.noun");
        QByteArray shifted = data;
        shifted.insert(data.indexOf('\n', data.indexOf("00000")) + 1, "garbage\n");
        QTest::newRow("offsets shifted") << s("data.noun") << shifted << s("dogs") << s("data.noun");
        QByteArray badCount = data;
        badCount.replace(" 001 @", " 9zz @");
        QTest::newRow("pointer count") << s("data.noun") << badCount << s("mice") << s("data.noun");
        QTest::newRow("index line") << s("index.noun") << QByteArray("dog n x\n") << s("dogs") << s("index.noun");
        QTest::newRow("empty data file") << s("data.noun") << QByteArray() << s("dogs") << s("data.noun");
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
        QVERIFY2(opened.ok(), qPrintable(opened.error()));
        m_database = opened.value();
        const Result<EasierWord> easier = finder(2).find(word);
        QVERIFY(!easier.ok());
        QVERIFY2(easier.error().contains(message) && easier.error().contains(QStringLiteral("damaged")),
            qPrintable(easier.error()));
    }

    void typesOfTexts()
    {
        buildLists();
        const QString text = TestSupport::writeFile(m_store->dir.path(), QStringLiteral("a.txt"),
            "The dog scrutinized the mice. Dogs and mice. A zyzzyva saw it.");
        QVERIFY(profile_target_texts(*m_store->connection, { text }, Settings::TOKEN_DEFINITION).isEmpty());
        const auto types = compute_easier_words(*m_store->connection, { text }, true, finder(1));
        QVERIFY2(types.ok(), qPrintable(types.error()));
        const TextRows rows = easier_words_rows(types.value(), 1);
        QCOMPARE(rows.first(), (sl({ "type", "frequency", "base form", "candidate 1" })));
        // Lists 2 and 3 and the words in no list, by frequency: "dog", "mice" and "see" are known.
        QCOMPARE(rows.mid(1),
            (rowsOf({ { "the", "2", "" }, { "a", "1", "" }, { "and", "1", "" }, { "dogs", "1", "dog", "animal (1)" },
                { "it", "1", "" }, { "saw", "1", "see" }, { "scrutinized", "1", "scrutinize", "check (1)" },
                { "zyzzyva", "1", "" } })));
    }

    // The Debian package's data, when installed.
    void installedData()
    {
        const QString folder = QStringLiteral("/usr/share/wordnet");
        if (!QFile::exists(folder + QStringLiteral("/data.noun")))
            QSKIP("WordNet is not installed");
        const auto opened = WordNetDatabase::open(folder);
        QVERIFY2(opened.ok(), qPrintable(opened.error()));
        m_database = opened.value();
        QCOMPARE(base_forms(*m_database, "scrutinized").first().lemma, QByteArray("scrutinize"));
        QCOMPARE(base_forms(*m_database, "mice").first().lemma, QByteArray("mouse"));
        m_store->build({ "look\nat\nexamine\ncheck\nsee\nstudy\n" });
        const Result<EasierWord> easier = finder(1).find(QStringLiteral("scrutinized"));
        QVERIFY2(easier.ok(), qPrintable(easier.error()));
        QVERIFY2(
            labels(easier.value()).contains(QStringLiteral("examine (1)*")), qPrintable(labels(*easier).join(s(", "))));
    }
};

QTEST_GUILESS_MAIN(TestEasierWords)
#include "test_easierwords.moc"
