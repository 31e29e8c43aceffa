/*
 * Checks CellText's two formatters through data rows: formatReal must print a double as decimal
 * text with no exponent and at least one digit after the point, and that text must read back to
 * exactly the same double. formatValue maps an empty QVariant to an empty string, an integer to
 * plain digits, a real to the same text as formatReal, and a string to itself.
 */
#include "formats/CellText.h"

#include <QTest>

#include <limits>

class TestCellText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formatReal_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 50.0 << QStringLiteral("50.0");
        // 100/3 and 1/3*100 are different doubles, so their shortest texts that read back differ
        // in the last digits: ...336 against ...33.
        QTest::newRow("third") << 100.0 / 3.0 << QStringLiteral("33.333333333333336");
        QTest::newRow("count over total") << 1.0 / 3.0 * 100.0 << QStringLiteral("33.33333333333333");
        QTest::newRow("small, no exponent") << 0.00005 << QStringLiteral("0.00005");
        QTest::newRow("large, no exponent") << 1e21 << QStringLiteral("1000000000000000000000.0");
        QTest::newRow("two decimals") << 12.35 << QStringLiteral("12.35");
        QTest::newRow("below one") << 0.43 << QStringLiteral("0.43");
        QTest::newRow("zero") << 0.0 << QStringLiteral("0.0");
        QTest::newRow("negative") << -2.5 << QStringLiteral("-2.5");
        // The smallest subnormal double is written in full: a point, 323 zeros, then 5.
        QTest::newRow("tiny") << 5e-324 << QStringLiteral("0.") + QString(323, QLatin1Char('0')) + QStringLiteral("5");
    }

    void formatReal()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(CellText::formatReal(value), text);
        QCOMPARE(text.toDouble(), value);
    }

    void formatValue()
    {
        QCOMPARE(CellText::formatValue(QVariant()), QString());
        QCOMPARE(CellText::formatValue(QVariant(qint64(15))), QStringLiteral("15"));
        QCOMPARE(CellText::formatValue(QVariant(50.0)), QStringLiteral("50.0"));
        QCOMPARE(CellText::formatValue(QVariant(QStringLiteral("go"))), QStringLiteral("go"));
    }
};

QTEST_GUILESS_MAIN(TestCellText)
#include "test_celltext.moc"
