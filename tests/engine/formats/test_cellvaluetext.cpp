/*
 * Tests the free functions cellText and shortestRealText. cellText turns a QVariant into the text
 * a table cell shows: integers as plain digits, reals as their shortest decimal that reads back,
 * with no exponent, and strings passed through untouched. readsBackToTheSameValue sends extreme
 * doubles through shortestRealText and parses each text back.
 */
#include "formats/CellValueText.h"

#include <QTest>

#include <limits>

class TestCellValueText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cells_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("null") << QVariant() << QString();
        QTest::newRow("integer") << QVariant(qint64(50)) << QStringLiteral("50");
        QTest::newRow("negative integer") << QVariant(qint64(-7)) << QStringLiteral("-7");
        // A double cannot hold this integer exactly, so its digits survive only if it is printed
        // as an integer.
        QTest::newRow("large integer") << QVariant(qint64(9007199254740993LL)) << QStringLiteral("9007199254740993");
        QTest::newRow("whole real") << QVariant(50.0) << QStringLiteral("50.0");
        QTest::newRow("hundred") << QVariant(100.0) << QStringLiteral("100.0");
        QTest::newRow("two decimals") << QVariant(12.35) << QStringLiteral("12.35");
        QTest::newRow("below one") << QVariant(0.43) << QStringLiteral("0.43");
        QTest::newRow("zero") << QVariant(0.0) << QStringLiteral("0.0");
        QTest::newRow("small, no exponent") << QVariant(0.00005) << QStringLiteral("0.00005");
        QTest::newRow("large, no exponent") << QVariant(1e20) << QStringLiteral("100000000000000000000.0");
        // 0.1 + 0.2 is not the double nearest 0.3, so the shortest text that reads back needs all
        // seventeen significant digits.
        QTest::newRow("shortest round trip") << QVariant(0.1 + 0.2) << QStringLiteral("0.30000000000000004");
        QTest::newRow("negative real") << QVariant(-1.5) << QStringLiteral("-1.5");
        // The leading space and the trailing tab stay, because text cells are not trimmed.
        QTest::newRow("text unchanged") << QVariant(QStringLiteral(" TOTAL\t")) << QStringLiteral(" TOTAL\t");
        QTest::newRow("empty text") << QVariant(QString()) << QString();
        QTest::newRow("digits as text") << QVariant(QStringLiteral("007")) << QStringLiteral("007");
    }

    void cells()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(cellText(value), text);
    }

    void readsBackToTheSameValue()
    {
        const double values[] = { 1.0 / 3.0, 2.0 / 3.0 * 100.0, 123456.789e-10, std::numeric_limits<double>::max(),
            std::numeric_limits<double>::denorm_min(), 33.33, 99.875 };
        for (double value : values) {
            const QString text = shortestRealText(value);
            // Even the largest double and the smallest subnormal are written out in full rather
            // than in exponent form, and the failure message shows the text.
            QVERIFY2(!text.contains(QLatin1Char('e')), qPrintable(text));
            QVERIFY(text.contains(QLatin1Char('.')));
            bool ok = false;
            QCOMPARE(text.toDouble(&ok), value);
            QVERIFY(ok);
        }
    }
};

QTEST_GUILESS_MAIN(TestCellValueText)
#include "test_cellvaluetext.moc"
