/*
 * Tests ListValidator, which finds forms that appear in more than one tab-separated level list
 * written to a temporary folder. Each line of a list is a family: a headword followed by its
 * member forms. validate_level_lists returns one DuplicateRow per form found in two or more lists,
 * and row() flattens it to "id|entry|headwords|levelLists" so a whole row compares as one string.
 * The tests also cover the indented tree format, which detect_nation recognises and nation_to_rows
 * converts to rows.
 */
#include "config/Settings.h"
#include "validation/ListValidator.h"

#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"

using namespace tallymere;

namespace
{
// The fields are joined with '|'; no headword in these tests contains one.
QString row(const DuplicateRow &r)
{
    return QStringList { r.id, r.entry, r.headwords, r.levelLists }.join(QLatin1Char('|'));
}
} // namespace

class TestListValidator : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString list(const char *name, const char *content)
    {
        return TestSupport::writeFile(m_dir.path(), QString::fromUtf8(name), QByteArray(content));
    }

private Q_SLOTS:
    // IGNORE_CASE is global, and caseHandling switches it off, so each test resets it.
    void init() { Settings::IGNORE_CASE = true; }

    void duplicatesAcrossLists()
    {
        // Trace of list one: the CR LF ending is stripped, the spaces around "cat\tcats" are
        // trimmed, the blank line is skipped, and the later "go\tgone\tgo" line replaces the first
        // go family. This leaves go{go, gone}, run{run, runs} and cat{cat, cats}. Against list
        // three, go matches went's member go, run matches run, and "Cat" matches cat when case is
        // ignored.
        const QString first = list("one.txt", "go\tgoes\twent\r\nrun\truns\n  cat\tcats  \n\ngo\tgone\tgo\n");
        const QString second = list("two.txt", "eat\teats\nzebra\tcats\n");
        const QString third = list("three.txt", "went\tgo\nrun\tran\nCat\n");
        const ValidationResult result = ListValidator().validate_level_lists({ first, second, third });
        QVERIFY(result.readErrors.isEmpty());
        QStringList rows;
        for (const DuplicateRow &r : result.rows)
            rows.append(row(r));
        // Forms in the order first met: list one's families in headword order, each family's forms sorted;
        // the later go line replaced the first (goes and went are no longer go's).
        QCOMPARE(rows,
            (QStringList { QStringLiteral("1|go|go [L1], went [L3]|1, 3"),
                QStringLiteral("2|run|run [L1], run [L3]|1, 3"), QStringLiteral("3|cat|cat [L1], cat [L3]|1, 3"),
                QStringLiteral("4|cats|cat [L1], zebra [L2]|1, 2") }));
    }

    void sameListTwiceIsNoDuplicate()
    {
        // "set" appears twice in a.txt only, and a repeat within one list is not a duplicate; an
        // empty list of paths gives no rows.
        const QString first = list("a.txt", "go\tset\nput\tset\n");
        const QString second = list("b.txt", "other\n");
        QVERIFY(ListValidator().validate_level_lists({ first, second }).rows.isEmpty());
        QVERIFY(ListValidator().validate_level_lists({}).rows.isEmpty());
    }

    void caseHandling()
    {
        const QString first = list("upper.txt", "Go\tGoes\n");
        const QString second = list("lower.txt", "go\n");
        // With case ignored, Go in upper.txt and go in lower.txt match.
        QCOMPARE(ListValidator().validate_level_lists({ first, second }).rows.size(), 1);
        Settings::IGNORE_CASE = false;
        QVERIFY(ListValidator().validate_level_lists({ first, second }).rows.isEmpty());
        // Labels in code-point order: upper case first.
        const QString third = list("third.txt", "apple\tGo\n");
        // The order is second, first, third, so upper.txt becomes L2; the entry keeps its written
        // case, "Go".
        const auto rows = ListValidator().validate_level_lists({ second, first, third }).rows;
        QCOMPARE(rows.size(), 1);
        QCOMPARE(row(rows.first()), QStringLiteral("1|Go|Go [L2], apple [L3]|2, 3"));
    }

    // Headwords are inserted into the labels as they are: a "%N" in one must not take another's place.
    void placeholdersInHeadwordsStayLiteral()
    {
        // If the labels were built with successive arg() calls, %2 or %1 would be replaced by the
        // other headword; these headwords must come out unchanged.
        const QString first = list("pct1.txt", "%2\tshared\n");
        const QString second = list("pct2.txt", "x%1y\tshared\n");
        const auto rows = ListValidator().validate_level_lists({ first, second }).rows;
        QCOMPARE(rows.size(), 1);
        QCOMPARE(row(rows.first()), QStringLiteral("1|shared|%2 [L1], x%1y [L2]|1, 2"));
    }

    void unreadableFileIsReported()
    {
        const QString missing = m_dir.filePath(QStringLiteral("missing.txt"));
        const QString first = list("x.txt", "go\n");
        const QString second = list("y.txt", "go\n");
        // The missing file still takes position 2, so y.txt is reported as L3 and list numbers
        // follow input positions.
        const ValidationResult result = ListValidator().validate_level_lists({ first, missing, second });
        QCOMPARE(result.readErrors.size(), 1);
        QCOMPARE(result.readErrors.first().path, missing);
        QVERIFY(!result.readErrors.first().error.isEmpty());
        QCOMPARE(row(result.rows.value(0)), QStringLiteral("1|go|go [L1], go [L3]|1, 3"));
        // Other extensions read as nothing, without an error.
        const QString other = list("list.csv", "go\n");
        // A .csv path contributes no forms and no read error.
        const ValidationResult quiet = ListValidator().validate_level_lists({ first, other });
        QVERIFY(quiet.readErrors.isEmpty());
        QVERIFY(quiet.rows.isEmpty());
    }

    void detectNation_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("indented");
        // detect_nation is true only when some line starts with a tab; space indentation and empty
        // text give false.
        QTest::newRow("rows") << QStringLiteral("go\tgoes\nrun\truns\n") << false;
        QTest::newRow("tree") << QStringLiteral("go\n\tgo\n\tgoes\n") << true;
        QTest::newRow("tree after CR LF") << QStringLiteral("go\r\n\tgoes") << true;
        QTest::newRow("tab first") << QStringLiteral("\tgo") << true;
        QTest::newRow("space indent") << QStringLiteral("go\n  goes\n") << false;
        QTest::newRow("empty") << QString() << false;
    }

    void detectNation()
    {
        QFETCH(QString, text);
        QFETCH(bool, indented);
        QCOMPARE(ListValidator::detect_nation(text), indented);
    }

    void treesReadAsRows()
    {
        // Worked case: CR LF endings are removed, each tab-indented child joins its parent's row,
        // the blank line is dropped, "able" without children stays alone, and there is no trailing
        // newline.
        QCOMPARE(ListValidator::nation_to_rows(QStringLiteral("abandon\r\n\tabandon\r\n\tabandoned\r\n\tabandoning\r\n"
                                                              "able\n\nact\n\tact\n\tacts\n")),
            QStringLiteral("abandon\tabandon\tabandoned\tabandoning\nable\nact\tact\tacts"));
        const QString tree = list("tree.txt", "go\n\tgo\n\tgoes\n\twent\nrun\n");
        const QString rows = list("rows.txt", "went\nrun\truns\n");
        const HeadwordMap map = ListValidator().get_headword_to_member_mapping(tree);
        // A headword with no children, such as run, maps to itself.
        QCOMPARE(map,
            (HeadwordMap {
                { QStringLiteral("go"), { QStringLiteral("go"), QStringLiteral("goes"), QStringLiteral("went") } },
                { QStringLiteral("run"), { QStringLiteral("run") } } }));
        const auto result = ListValidator().validate_level_lists({ tree, rows });
        QCOMPARE(result.rows.size(), 2);
        // went is a member of go in the tree list (L1) and a headword in the row list (L2).
        QCOMPARE(row(result.rows.at(0)), QStringLiteral("1|went|go [L1], went [L2]|1, 2"));
        QCOMPARE(row(result.rows.at(1)), QStringLiteral("2|run|run [L1], run [L2]|1, 2"));
    }
};

QTEST_GUILESS_MAIN(TestListValidator)
#include "test_listvalidator.moc"
