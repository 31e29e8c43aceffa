/*
 * Table-driven check of natural_sort on whole path strings. The rows show its rules: digit runs
 * compare by numeric value, text compares without case, a shorter prefix comes first, the folder
 * part is compared before the file name, the empty string sorts first, and items with equal keys
 * keep their input order.
 */
#include "core/NaturalSort.h"

#include <QTest>

class TestNaturalSort : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void order_data()
    {
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<QStringList>("sorted");
        // 1 < 9 < 10 by value, and File and file compare equal.
        QTest::newRow("numbers by value, case ignored")
            << QStringList{QStringLiteral("/t/file10.txt"), QStringLiteral("/t/file9.txt"), QStringLiteral("/t/File1.txt")}
            << QStringList{QStringLiteral("/t/File1.txt"), QStringLiteral("/t/file9.txt"), QStringLiteral("/t/file10.txt")};
        // A name starting with a digit run comes before one starting with a letter.
        QTest::newRow("leading digit run sorts first")
            << QStringList{QStringLiteral("/t/a.txt"), QStringLiteral("/t/10.txt")}
            << QStringList{QStringLiteral("/t/10.txt"), QStringLiteral("/t/a.txt")};
        QTest::newRow("a2 before a10")
            << QStringList{QStringLiteral("/t/a10.txt"), QStringLiteral("/t/a2.txt")}
            << QStringList{QStringLiteral("/t/a2.txt"), QStringLiteral("/t/a10.txt")};
        QTest::newRow("prefix first") << QStringList{QStringLiteral("ab1"), QStringLiteral("ab"), QStringLiteral("a")}
                                      << QStringList{QStringLiteral("a"), QStringLiteral("ab"), QStringLiteral("ab1")};
        // The numbers are 20 and 30 digits long, past 64 bits; the longer value still sorts last,
        // so the order does not depend on a 64-bit conversion.
        QTest::newRow("numbers longer than 64 bits")
            << QStringList{QStringLiteral("x123456789012345678901234567890"), QStringLiteral("x99999999999999999999")}
            << QStringList{QStringLiteral("x99999999999999999999"), QStringLiteral("x123456789012345678901234567890")};
        // A07 and a7 compare equal, since the leading zero and case are ignored, as do b.txt and
        // B.TXT; each pair keeps its input order.
        QTest::newRow("equal keys keep input order")
            << QStringList{QStringLiteral("b.txt"), QStringLiteral("A07.txt"), QStringLiteral("a7.txt"), QStringLiteral("B.TXT")}
            << QStringList{QStringLiteral("A07.txt"), QStringLiteral("a7.txt"), QStringLiteral("b.txt"), QStringLiteral("B.TXT")};
        // /a/z.txt comes first although z is after a, because the folders differ first.
        QTest::newRow("folder first") << QStringList{QStringLiteral("/b/a.txt"), QStringLiteral("/a/z.txt")}
                                      << QStringList{QStringLiteral("/a/z.txt"), QStringLiteral("/b/a.txt")};
        // The empty string precedes everything, and 0 precedes 1.
        QTest::newRow("empty text first") << QStringList{QStringLiteral("1"), QString(), QStringLiteral("0")}
                                          << QStringList{QString(), QStringLiteral("0"), QStringLiteral("1")};
    }

    void order()
    {
        QFETCH(QStringList, input);
        QFETCH(QStringList, sorted);
        QCOMPARE(natural_sort(input), sorted);
    }
};

QTEST_MAIN(TestNaturalSort)
#include "test_naturalsort.moc"
