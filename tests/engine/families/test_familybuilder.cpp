#include "families/FamilyBuilder.h"
#include "families/HeadwordListReader.h"

#include <QDir>
#include <QTest>

#include "TestSupport.h"

using namespace tallymere;

namespace
{
// The lexical database: the installed one when there is one, else the small
// fixture, which lacks the words of the rows marked as needing the full one.
const QString kInstalled = QStringLiteral("/usr/share/wordnet");

bool installed()
{
    return QFileInfo::exists(kInstalled + QStringLiteral("/index.noun"));
}

// Levels written as "cell|pos" lines, one text per level.
QList<HeadwordList> levels(const QStringList &texts)
{
    QList<HeadwordList> lists;
    for (const QString &text : texts) {
        HeadwordList list { QStringLiteral("%1.txt").arg(lists.size() + 1), {} };
        for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            list.entries.append({ line.section(QLatin1Char('|'), 0, 0), line.section(QLatin1Char('|'), 1), {} });
        lists.append(list);
    }
    return lists;
}

QStringList sorted(QStringList forms)
{
    std::sort(forms.begin() + 1, forms.end());
    return forms;
}
} // namespace

class TestFamilyBuilder : public QObject
{
    Q_OBJECT

    std::shared_ptr<const WordNetDatabase> m_database;

    std::shared_ptr<const WordNetDatabase> open(const QString &folder)
    {
        const auto opened = WordNetDatabase::open(folder);
        return opened.ok() ? opened.value() : nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_database = open(installed() ? kInstalled : TestSupport::dataPath(QStringLiteral("wordnet")));
        QVERIFY(m_database);
    }

    // Each row: the levels, a headword and its expected line (the headword,
    // then its other forms in code-point order) with the level it lands in.
    void families_data()
    {
        QTest::addColumn<QStringList>("lists");
        QTest::addColumn<QString>("headword");
        QTest::addColumn<QStringList>("family");
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("needsFullDatabase");
        const auto sl = [](std::initializer_list<const char *> words) {
            QStringList list;
            for (const char *word : words)
                list << QString::fromUtf8(word);
            return list;
        };
        const auto s = [](const char *text) { return QString::fromUtf8(text); };

        QTest::newRow("regular plural") << sl({ "dog|noun" }) << s("dog") << sl({ "dog", "dogs" }) << 0 << false;
        QTest::newRow("dropped e") << sl({ "examine|verb" }) << s("examine")
                                   << sl({ "examine", "examined", "examines", "examining" }) << 0 << false;
        QTest::newRow("doubled consonant from the exception list")
            << sl({ "stop|verb" }) << s("stop") << sl({ "stop", "stopped", "stopping", "stops" }) << 0 << false;
        QTest::newRow("comparative and superlative")
            << sl({ "big|adjective" }) << s("big") << sl({ "big", "bigger", "biggest" }) << 0 << false;
        QTest::newRow("irregular verb") << sl({ "go|verb" }) << s("go") << sl({ "go", "goes", "going", "gone", "went" })
                                        << 0 << false;
        QTest::newRow("every form of be")
            << sl({ "be|be-verb" }) << s("be") << sl({ "be", "am", "are", "been", "being", "is", "was", "were" }) << 0
            << true;
        // A word class the source gives and the database lacks still takes its endings.
        QTest::newRow("word class of the source")
            << sl({ "hit|noun" }) << s("hit") << sl({ "hit", "hits" }) << 0 << false;
        QTest::newRow("variants are one family")
            << sl({ "a.m./A.M./am/AM|adverb" }) << s("a.m.") << sl({ "a.m.", "am" }) << 0 << false;
        QTest::newRow("a class without endings")
            << sl({ "mouse|determiner" }) << s("mouse") << sl({ "mouse" }) << 0 << false;
        // The same word at two levels is one family at the lower.
        QTest::newRow("one word over two levels")
            << sl({ "hit|noun", "hit|verb" }) << s("hit") << sl({ "hit", "hits", "hitting" }) << 0 << false;
        // A form of a lower level's word stays there; the higher headword keeps the rest.
        QTest::newRow("form claimed by a lower level")
            << sl({ "go|verb", "gone|adjective\ngoing|noun" }) << s("goings") << sl({ "goings" }) << 1 << true;
        QTest::newRow("irregular plural") << sl({ "child" }) << s("child") << sl({ "child", "children" }) << 0 << true;
        QTest::newRow("-ies") << sl({ "study|verb" }) << s("study") << sl({ "study", "studied", "studies", "studying" })
                              << 0 << true;
        QTest::newRow("good") << sl({ "good|adjective" }) << s("good") << sl({ "good", "best", "better" }) << 0 << true;
        QTest::newRow("well") << sl({ "well|adverb" }) << s("well") << sl({ "well", "best", "better" }) << 0 << true;
        // A plain list gives no class: "go" is no noun or adjective of everyday English ("goer").
        QTest::newRow("plain list") << sl({ "go" }) << s("go") << sl({ "go", "goes", "going", "gone", "went" }) << 0
                                    << true;
        // "better" is a form of good: no "betterer" in its adjective class, but the verb's forms.
        QTest::newRow("a headword that is a form")
            << sl({ "better|adjective" }) << s("better") << sl({ "better" }) << 0 << true;
    }

    void families()
    {
        QFETCH(QStringList, lists);
        QFETCH(QString, headword);
        QFETCH(QStringList, family);
        QFETCH(int, level);
        QFETCH(bool, needsFullDatabase);
        if (needsFullDatabase && !installed())
            QSKIP("needs the installed WordNet database");
        const FamilyLists made = FamilyBuilder(m_database).build(levels(lists));
        QCOMPARE(made.lists.size(), lists.size());
        QStringList found;
        int foundLevel = -1;
        for (int l = 0; l < made.lists.size(); ++l) {
            for (const QStringList &line : made.lists.at(l).families) {
                if (line.first() == headword) {
                    found = line;
                    foundLevel = l;
                }
            }
        }
        QCOMPARE(sorted(found), family);
        QCOMPARE(foundLevel, level);
    }

    // No form stands in two levels, and a form of a lower level's word is
    // not repeated higher up.
    void levelsAreDisjoint()
    {
        const FamilyLists made
            = FamilyBuilder(m_database)
                  .build(levels({ QStringLiteral("go|verb\nstop|verb"),
                      QStringLiteral("went|verb\nstopping|noun\ndog|noun"), QStringLiteral("dogs|noun\ngo|noun") }));
        QHash<QString, int> levelOf;
        for (int l = 0; l < made.lists.size(); ++l) {
            for (const QStringList &line : made.lists.at(l).families) {
                for (const QString &form : line) {
                    QVERIFY2(!levelOf.contains(form) || levelOf.value(form) == l, qPrintable(form));
                    levelOf.insert(form, l);
                }
            }
        }
        QCOMPARE(levelOf.value(QStringLiteral("went")), 0);
        QCOMPARE(levelOf.value(QStringLiteral("stopping")), 0);
        QCOMPARE(levelOf.value(QStringLiteral("dogs")), 1);
        QCOMPARE(made.lists.at(2).families, QList<QStringList>());
        QVERIFY(made.counts.claimedLower >= 3);
    }

    // Forms the rules make but that lead back to no headword of that class are counted and left out.
    void countsWhatItDrops()
    {
        FamilyCounts counts;
        const QStringList family = FamilyBuilder(m_database).familyOf({ QStringLiteral("dog"), QString(), {} }, counts);
        QVERIFY(family.contains(QStringLiteral("dogs")));
        QCOMPARE(counts.generated, counts.kept + counts.keptBySource + counts.dropped);
        QCOMPARE(counts.kept, family.size() - 1);

        // A verb the database does not know takes its endings from the source's word class alone.
        FamilyCounts verbCounts;
        const QStringList verb
            = FamilyBuilder(m_database).familyOf({ QStringLiteral("zorble"), QStringLiteral("verb"), {} }, verbCounts);
        QCOMPARE(verb,
            QStringList({ QStringLiteral("zorble"), QStringLiteral("zorbles"), QStringLiteral("zorbled"),
                QStringLiteral("zorbling") }));
        QCOMPARE(verbCounts.keptBySource, 3);
        QCOMPARE(verbCounts.kept, 0);

        if (!installed())
            return;
        // The rules would make "nower" and "nowest" of the adverb; no base-form rule leads them back.
        FamilyCounts adverbCounts;
        const QStringList adverb
            = FamilyBuilder(m_database).familyOf({ QStringLiteral("now"), QStringLiteral("adverb"), {} }, adverbCounts);
        QCOMPARE(adverb, QStringList({ QStringLiteral("now") }));
        QCOMPARE(adverbCounts, (FamilyCounts { 2, 0, 0, 2, 0 }));
    }

    // Long, odd and binary cells make no forms and no crash.
    void hostileCells()
    {
        QList<HeadwordList> lists { { QStringLiteral("1.txt"), {} } };
        lists[0].entries.append({ QString(200000, QLatin1Char('a')), QStringLiteral("verb"), {} });
        lists[0].entries.append({ QStringLiteral("////"), QString(), {} });
        lists[0].entries.append({ QString::fromUtf8("\xf0\x9f\x98\x80/\x01\x02"), QStringLiteral("noun"), {} });
        lists[0].entries.append({ QStringLiteral("-"), QStringLiteral("noun"), {} });
        const FamilyLists made = FamilyBuilder(m_database).build(lists);
        QCOMPARE(made.lists.size(), 1);
        QCOMPARE(made.lists.at(0).families.size(), 3);
        QCOMPARE(made.lists.at(0).families.at(0).size(), 4); // the long verb takes its regular endings
        QCOMPARE(made.lists.at(0).families.at(2), QStringList({ QStringLiteral("-") }));
    }

    // The progress climbs to all the headwords (a merged row counted with its
    // first), gives the same families as a run without it, and a false
    // answer stops the run.
    void progressAndStop()
    {
        const QList<HeadwordList> lists
            = levels({ QStringLiteral("go|verb\ngo|noun\nstop|verb"), QStringLiteral("dog|noun") });
        QList<QPair<qsizetype, qsizetype>> told;
        const std::optional<FamilyLists> made
            = FamilyBuilder(m_database).build(lists, [&](qsizetype done, qsizetype total) {
                  told.append({ done, total });
                  return true;
              });
        QVERIFY(made.has_value());
        QCOMPARE(made->lists.at(0).families, FamilyBuilder(m_database).build(lists).lists.at(0).families);
        QCOMPARE(told.last(), (QPair<qsizetype, qsizetype>(4, 4)));
        for (qsizetype i = 1; i < told.size(); ++i)
            QVERIFY(told.at(i).first > told.at(i - 1).first);

        int calls = 0;
        QVERIFY(!FamilyBuilder(m_database).build(lists, [&](qsizetype, qsizetype) { return ++calls < 2; }).has_value());
        QCOMPARE(calls, 2);
    }
};

QTEST_GUILESS_MAIN(TestFamilyBuilder)
#include "test_familybuilder.moc"
