/*
 * Checks natural_sort on bare file names, and the code point comparisons codePointLess and
 * compareCodePoints. Natural sort compares digit runs by value and text without case, keeps equal
 * keys in their input order, and puts folders first. The code point functions compare exact
 * Unicode code points rather than UTF-16 units, and they keep case.
 */
#include "core/CodePointOrder.h"
#include "core/NaturalSort.h"

#include <QTest>

#include <algorithm>

using namespace tallymere;

class TestOrdering : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void naturalSort_data()
    {
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<QStringList>("sorted");
        QTest::newRow("numbers by value, text without case")
            << QStringList { QStringLiteral("list10.txt"), QStringLiteral("list9.txt"), QStringLiteral("List2.txt") }
            << QStringList { QStringLiteral("List2.txt"), QStringLiteral("list9.txt"), QStringLiteral("list10.txt") };
        // a01 and a1 are equal keys, as are b.txt and B.txt, so the input order decides within
        // each pair.
        QTest::newRow("equal keys keep their order") << QStringList { QStringLiteral("b.txt"), QStringLiteral("B.txt"),
            QStringLiteral("a01"), QStringLiteral("a1") }
                                                     << QStringList { QStringLiteral("a01"), QStringLiteral("a1"),
                                                            QStringLiteral("b.txt"), QStringLiteral("B.txt") };
        // 2x comes before 10 because 2 < 10; a comes before ab as its prefix.
        QTest::newRow("prefix first, digits start")
            << QStringList { QStringLiteral("ab"), QStringLiteral("a"), QStringLiteral("2x"), QStringLiteral("10") }
            << QStringList { QStringLiteral("2x"), QStringLiteral("10"), QStringLiteral("a"), QStringLiteral("ab") };
        // By text, "1" is before "9"; by value, the 21-digit number is the larger, so this order
        // proves numeric comparison.
        QTest::newRow("long digit runs") << QStringList {
            QStringLiteral("f99999999999999999999"), QStringLiteral("f100000000000000000000")
        } << QStringList { QStringLiteral("f99999999999999999999"), QStringLiteral("f100000000000000000000") };
        QTest::newRow("folders first") << QStringList { QStringLiteral("b/1.txt"), QStringLiteral("a/2.txt") }
                                       << QStringList { QStringLiteral("a/2.txt"), QStringLiteral("b/1.txt") };
    }

    void naturalSort()
    {
        QFETCH(QStringList, input);
        QFETCH(QStringList, sorted);
        QCOMPARE(natural_sort(input), sorted);
    }

    void codePointOrder()
    {
        // U+FF21 sorts before U+10400 by code point, although its UTF-16 unit is larger.
        QStringList words { QStringLiteral("\U00010400"), QStringLiteral("\uFF21"), QStringLiteral("b"),
            QStringLiteral("B") };
        // codePointLess is a strict less-than, usable as the std::sort comparator; B (U+0042)
        // sorts before b (U+0062) because case is not folded here.
        std::sort(words.begin(), words.end(), codePointLess);
        QCOMPARE(words,
            (QStringList {
                QStringLiteral("B"), QStringLiteral("b"), QStringLiteral("\uFF21"), QStringLiteral("\U00010400") }));
        // A proper prefix compares less, and the result is exactly -1 here.
        QCOMPARE(compareCodePoints(u"ab", u"abc"), -1);
        QCOMPARE(compareCodePoints(u"ab", u"ab"), 0);
    }
};

QTEST_GUILESS_MAIN(TestOrdering)
#include "test_ordering.moc"
