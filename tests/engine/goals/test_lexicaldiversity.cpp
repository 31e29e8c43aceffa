#include "goals/LexicalDiversity.h"

#include <QTest>

#include <optional>
#include <vector>

using namespace tallymere;

Q_DECLARE_METATYPE(std::vector<int>)
Q_DECLARE_METATYPE(std::optional<double>)

namespace
{
// Type numbers from letters: "aab" gives 0, 0, 1.
std::vector<int> letters(const char *text)
{
    std::vector<int> types;
    for (const char *c = text; *c; ++c)
        types.push_back(*c - 'a');
    return types;
}

// n distinct types after the given tokens.
std::vector<int> withDistinct(std::vector<int> types, int n)
{
    for (int i = 0; i < n; ++i)
        types.push_back(1000 + i);
    return types;
}

std::vector<int> repeatedType(int n)
{
    return std::vector<int>(static_cast<std::size_t>(n), 7);
}
} // namespace

// MTLD and HD-D on short texts worked out by hand.
class TestLexicalDiversity : public QObject
{
    Q_OBJECT

    static void compareMeasure(const std::optional<double> &actual, const std::optional<double> &expected)
    {
        QCOMPARE(actual.has_value(), expected.has_value());
        if (expected)
            QVERIFY2(qAbs(*actual - *expected) < 1e-9, qPrintable(QString::number(*actual, 'g', 17)));
    }

private Q_SLOTS:
    void mtld_data()
    {
        QTest::addColumn<std::vector<int>>("tokens");
        QTest::addColumn<std::optional<double>>("expected");

        // Forward: a (TTR 1), a (1/2 = 0.5, a factor), a (1), a (0.5, a factor):
        // 2 factors, nothing left, 4 / 2 = 2. Backward the same.
        QTest::newRow("one word repeated") << letters("aaaa") << std::optional<double>(2.0);
        // An odd count leaves "a" (TTR 1): its share is (1 - 1) / 0.28 = 0, 5 / 2.
        QTest::newRow("one word, odd count") << letters("aaaaa") << std::optional<double>(2.5);
        // Shorter than one factor: the TTR never falls to 0.72 (1, 1, 1, 1, 4/5,
        // 5/6), so the whole text is a partial factor of (1 - 5/6) / 0.28 and both
        // passes give 6 / ((1/6) / 0.28) = 6 * 6 * 0.28 = 10.08.
        QTest::newRow("shorter than one factor") << letters("abcdae") << std::optional<double>(10.08);
        // The passes differ. Forward: a, a (0.5: a factor), then b c d (TTR 1,
        // share 0): 5 / 1 = 5. Backward: d c b a (1), a (4/5 = 0.8, no factor):
        // share (1 - 0.8) / 0.28 = 5/7, 5 / (5/7) = 7. Mean (5 + 7) / 2 = 6.
        QTest::newRow("passes averaged") << letters("aabcd") << std::optional<double>(6.0);
        // The same tokens in another order: both passes read a b c d (1) then a
        // (0.8), 5 / (5/7) = 7.
        QTest::newRow("order matters") << letters("abcda") << std::optional<double>(7.0);
        // A TTR of exactly 0.72 ends a factor: 18 types, then the first type 7
        // more times, reach 18/25 = 0.72 at token 25 (18/24 = 0.75 before). Then
        // "b b": 1/2, a second factor. Forward 27 / 2 = 13.5. Backward: "b b" is a
        // factor, the six a's three more (1/2 each), then a seventh "a" and the
        // 17 other types read 18/18 and the last "a" 18/19: share (1/19) / 0.28;
        // 27 / (4 + (1/19) / 0.28). Ending factors only below 0.72 would give 27
        // forward instead.
        {
            std::vector<int> tokens;
            for (int type = 0; type < 18; ++type)
                tokens.push_back(type);
            for (int i = 0; i < 7; ++i)
                tokens.push_back(0);
            tokens.push_back(1);
            tokens.push_back(1);
            QTest::newRow("0.72 ends a factor")
                << tokens << std::optional<double>((27.0 / 2.0 + 27.0 / (4.0 + (1.0 / 19.0) / 0.28)) / 2.0);
        }
        // No type repeats: no factor, whole or partial, so no value.
        QTest::newRow("all distinct") << letters("abcdef") << std::optional<double>();
        QTest::newRow("one token") << letters("a") << std::optional<double>();
        QTest::newRow("no tokens") << std::vector<int>() << std::optional<double>();
    }
    void mtld()
    {
        QFETCH(std::vector<int>, tokens);
        QFETCH(std::optional<double>, expected);
        compareMeasure(LexicalDiversity::mtld(tokens), expected);
    }

    void hdd_data()
    {
        QTest::addColumn<std::vector<int>>("tokens");
        QTest::addColumn<std::optional<double>>("expected");

        // Each type's chance of being in a random sample of 42 tokens is
        // 1 - C(N - f, 42) / C(N, 42); HD-D is their sum.
        // 42 distinct tokens: the sample is the whole text, every type is in it.
        QTest::newRow("42 distinct") << withDistinct({}, 42) << std::optional<double>(42.0);
        // One word 50 times: C(0, 42) = 0, so it is always in the sample.
        QTest::newRow("one word repeated") << repeatedType(50) << std::optional<double>(1.0);
        // N = 43: "a" twice leaves 41 other tokens, too few for a sample without
        // it, so 1; each of the 41 singles is missed by C(42, 42) / C(43, 42) =
        // 1/43 of the samples: 1 + 41 * 42/43.
        QTest::newRow("43 tokens") << withDistinct(letters("aa"), 41)
                                   << std::optional<double>(1.0 + 41.0 * 42.0 / 43.0);
        // N = 44: "a" and "b" twice each, 40 singles. C(44, 42) = 946. A word
        // seen twice is missed by C(42, 42) = 1 sample in 946, a single by
        // C(43, 42) = 43: 2 * 945/946 + 40 * 903/946 = 38010 / 946.
        QTest::newRow("44 tokens") << withDistinct(letters("aabb"), 40) << std::optional<double>(38010.0 / 946.0);
        // Fewer than 42 tokens: no sample of 42 can be drawn.
        QTest::newRow("41 tokens") << withDistinct({}, 41) << std::optional<double>();
        QTest::newRow("no tokens") << std::vector<int>() << std::optional<double>();
    }
    void hdd()
    {
        QFETCH(std::vector<int>, tokens);
        QFETCH(std::optional<double>, expected);
        compareMeasure(LexicalDiversity::hdd(tokens), expected);
    }

    // A long text of many types stays finite and within bounds: HD-D at most
    // 42, MTLD at most the token count.
    void longText()
    {
        std::vector<int> tokens;
        for (int i = 0; i < 200000; ++i)
            tokens.push_back((i * 7919) % 5003);
        const std::optional<double> mtld = LexicalDiversity::mtld(tokens);
        const std::optional<double> hdd = LexicalDiversity::hdd(tokens);
        QVERIFY(mtld && *mtld > 0.0 && *mtld <= 200000.0);
        QVERIFY(hdd && *hdd > 1.0 && *hdd <= 42.0);
    }
};

QTEST_GUILESS_MAIN(TestLexicalDiversity)
#include "test_lexicaldiversity.moc"
