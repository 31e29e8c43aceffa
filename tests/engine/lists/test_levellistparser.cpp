#include "lists/LevelListParser.h"

#include <QTest>

using namespace tallymere;

namespace
{
// "form:headword" for each entry, in the map's order.
QStringList described(const FamilyMap &families)
{
    QStringList entries;
    for (const auto &[form, headword] : families.entries())
        entries << form + QLatin1Char(':') + headword;
    return entries;
}
} // namespace

class TestLevelListParser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each master family is expanded only where it first and last comes up; these
    // cases tell that apart from expanding it at every form of the list.
    void masterMerge_data()
    {
        QTest::addColumn<QString>("master");
        QTest::addColumn<QString>("level");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("family joins under its headword")
            << QStringLiteral("go\tgoes\tgoing\tgone\twent") << QStringLiteral("go\twent")
            << QStringList { QStringLiteral("go:go"), QStringLiteral("goes:go"), QStringLiteral("going:go"),
                   QStringLiteral("gone:go"), QStringLiteral("went:go") };
        QTest::newRow("unknown forms keep their headword")
            << QStringLiteral("went\tgo") << QStringLiteral("go\twent\twending")
            << QStringList { QStringLiteral("go:went"), QStringLiteral("went:went"), QStringLiteral("wending:go") };
        // went's own assignment comes first; go, later in the list, brings the family again and decides.
        QTest::newRow("the last reach of a family decides")
            << QStringLiteral("go\tgoes\twent") << QStringLiteral("went\tgo")
            << QStringList { QStringLiteral("went:go"), QStringLiteral("go:go"), QStringLiteral("goes:go") };
        // b belongs to c's family (the later master line) but also stands in a's.
        QTest::newRow("a form two families reach takes the later")
            << QStringLiteral("a\tb\nc\tb") << QStringLiteral("b\ta")
            << QStringList { QStringLiteral("b:a"), QStringLiteral("c:c"), QStringLiteral("a:a") };
        QTest::newRow("a later own headword outlasts an earlier family")
            << QStringLiteral("a\tb") << QStringLiteral("a\nb\tc")
            << QStringList { QStringLiteral("a:a"), QStringLiteral("b:a"), QStringLiteral("c:b") };
        // Found by fuzzing (a check of the fuzz target's own was wrong): the family
        // of go places goes before wen, which comes before it in the list.
        QTest::newRow("a family places forms ahead of the list's order")
            << QStringLiteral("go\tgoes\tgoing\tgone\twent\nrun\truns") << QStringLiteral("Go\tWen\tgoes\nCare")
            << QStringList { QStringLiteral("go:go"), QStringLiteral("goes:go"), QStringLiteral("going:go"),
                   QStringLiteral("gone:go"), QStringLiteral("went:go"), QStringLiteral("wen:go"),
                   QStringLiteral("care:care") };
        QTest::newRow("no master list") << QString() << QStringLiteral("go\tGoes  \n \t\nrun")
                                        << QStringList { QStringLiteral("go:go"), QStringLiteral("goes:go"),
                                               QStringLiteral("run:run") };
    }

    void masterMerge()
    {
        QFETCH(QString, master);
        QFETCH(QString, level);
        QFETCH(QStringList, expected);
        const FamilyMap merged = LevelListParser::loadLevelList(level, true, LevelListParser::readMasterList(master));
        QCOMPARE(described(merged), expected);
    }

    // A master list with tabs where its line ends should be makes one family of
    // every form. Expanding it at each of its forms took the square of its size
    // (minutes for these 30,000 forms, beyond the suite's time-out); it is
    // expanded twice now.
    void hugeMasterFamily()
    {
        QStringList forms;
        for (int i = 0; i < 30000; ++i)
            forms << QStringLiteral("f%1").arg(i);
        const MasterList master = LevelListParser::readMasterList(forms.join(QLatin1Char('\t')));
        const FamilyMap merged = LevelListParser::loadLevelList(forms.join(QLatin1Char('\n')), false, master);
        QCOMPARE(merged.entries().size(), forms.size());
        QCOMPARE(merged.entries().first(), qMakePair(QStringLiteral("f0"), QStringLiteral("f0")));
        QCOMPARE(merged.entries().last(), qMakePair(QStringLiteral("f29999"), QStringLiteral("f0")));
    }
};

QTEST_GUILESS_MAIN(TestLevelListParser)
#include "test_levellistparser.moc"
