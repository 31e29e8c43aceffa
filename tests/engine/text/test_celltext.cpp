/*
 * Tests CellText, which turns store values into the text of a cell. formatReal must write a double
 * in plain decimal notation, with no exponent and always with a decimal point. It must use just
 * enough digits for the text to parse back to the same double. formatValue uses that form for
 * reals, writes integers without a point, and passes text and UTF-8 bytes through unchanged. It
 * gives an empty string for null, whatever the null's type.
 */
#include "text/CellText.h"

#include <QTest>

#include <limits>

using namespace tallymere;

class TestCellText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formatReal_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 50.0 << QStringLiteral("50.0");
        // 100/3 and 1/3*100 differ in their last bit, so their shortest round-trip texts differ
        // too: ...336 against ...33.
        QTest::newRow("third") << 100.0 / 3.0 << QStringLiteral("33.333333333333336");
        QTest::newRow("count over total") << 1.0 / 3.0 * 100.0 << QStringLiteral("33.33333333333333");
        QTest::newRow("small, no exponent") << 0.00005 << QStringLiteral("0.00005");
        // 1e21 is written out in full, twenty-one zeros followed by .0, instead of as 1e+21.
        QTest::newRow("large, no exponent") << 1e21 << QStringLiteral("1000000000000000000000.0");
        QTest::newRow("two decimals") << 12.35 << QStringLiteral("12.35");
        QTest::newRow("below one") << 0.43 << QStringLiteral("0.43");
        QTest::newRow("zero") << 0.0 << QStringLiteral("0.0");
        QTest::newRow("negative") << -2.5 << QStringLiteral("-2.5");
        // denorm_min written in full needs 323 zeros after the point before its single digit 5.
        QTest::newRow("tiny") << 5e-324 << QStringLiteral("0.") + QString(323, QLatin1Char('0')) + QStringLiteral("5");
    }

    void formatReal()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(CellText::formatReal(value), text);
        // Each expected text must itself parse back to the value, so no row can expect a rounded
        // text.
        QCOMPARE(text.toDouble(), value);
    }

    void cells_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("null") << QVariant() << QString();
        QTest::newRow("integer") << QVariant(qint64(50)) << QStringLiteral("50");
        QTest::newRow("negative integer") << QVariant(qint64(-7)) << QStringLiteral("-7");
        // 9007199254740993 is 2^53 + 1, which no double can hold. An integer must therefore be
        // formatted as an integer to keep its last digit.
        QTest::newRow("large integer") << QVariant(qint64(9007199254740993LL)) << QStringLiteral("9007199254740993");
        QTest::newRow("whole real") << QVariant(50.0) << QStringLiteral("50.0");
        QTest::newRow("hundred") << QVariant(100.0) << QStringLiteral("100.0");
        QTest::newRow("two decimals") << QVariant(12.35) << QStringLiteral("12.35");
        QTest::newRow("below one") << QVariant(0.43) << QStringLiteral("0.43");
        QTest::newRow("zero") << QVariant(0.0) << QStringLiteral("0.0");
        QTest::newRow("small, no exponent") << QVariant(0.00005) << QStringLiteral("0.00005");
        QTest::newRow("large, no exponent") << QVariant(1e20) << QStringLiteral("100000000000000000000.0");
        // 0.1 + 0.2 is not exactly 0.3, so the shortest text that reads back keeps the trailing 4.
        QTest::newRow("shortest round trip") << QVariant(0.1 + 0.2) << QStringLiteral("0.30000000000000004");
        QTest::newRow("negative real") << QVariant(-1.5) << QStringLiteral("-1.5");
        QTest::newRow("text unchanged") << QVariant(QStringLiteral(" TOTAL\t")) << QStringLiteral(" TOTAL\t");
        QTest::newRow("empty text") << QVariant(QString()) << QString();
        QTest::newRow("digits as text") << QVariant(QStringLiteral("007")) << QStringLiteral("007");
        QTest::newRow("bytes as UTF-8") << QVariant(QByteArray("caf\xc3\xa9")) << QStringLiteral("caf\u00e9");
        // A QVariant typed double but holding no value must give an empty cell, not 0.0.
        QTest::newRow("null real, as a store model gives it") << QVariant(QMetaType::fromType<double>()) << QString();
    }

    void cells()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(CellText::formatValue(value), text);
    }

    void readsBackToTheSameValue()
    {
        // The values run from the largest double down to the smallest subnormal. Each must be
        // written with no exponent, with a point, and must read back exactly.
        const double values[] = { 1.0 / 3.0, 2.0 / 3.0 * 100.0, 123456.789e-10, std::numeric_limits<double>::max(),
            std::numeric_limits<double>::denorm_min(), 33.33, 99.875 };
        for (double value : values) {
            const QString text = CellText::formatReal(value);
            QVERIFY2(!text.contains(QLatin1Char('e')), qPrintable(text));
            QVERIFY(text.contains(QLatin1Char('.')));
            bool ok = false;
            QCOMPARE(text.toDouble(&ok), value);
            QVERIFY(ok);
        }
    }
};

QTEST_GUILESS_MAIN(TestCellText)
#include "test_celltext.moc"
