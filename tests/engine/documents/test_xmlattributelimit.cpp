/*
 * Tests XmlAttributeLimit on small XML texts. largestCount gives the most attributes found in any
 * one start tag, and check passes a part at exactly that limit and fails it one below.
 */
#include "documents/XmlAttributeLimit.h"

#include <QTest>

using namespace tallymere;

class TestXmlAttributeLimit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Only the "=" of a start tag's attributes count, never those in quoted
    // values, text, comments, character data or processing instructions.
    void largestCount_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<qsizetype>("count");
        QTest::newRow("none") << QByteArray("<a><b/></a>") << qsizetype(0);
        // a has one attribute and b has two; the = in the text between the tags is not counted.
        QTest::newRow("largest element wins") << QByteArray("<a x='1'><b y=\"2\" z='3'/>=</a>") << qsizetype(2);
        QTest::newRow("quoted = and >") << QByteArray("<a x='=>=' y=\"'=>\"/>") << qsizetype(2);
        QTest::newRow("declaration and instruction")
            << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><?pi a=b c=d e=f?><a k='v'/>") << qsizetype(1);
        QTest::newRow("comment and character data")
            << QByteArray("<a><!-- <b x='1' y='2' z='3'> --><![CDATA[<c p='1' q='2'>]]></a>") << qsizetype(0);
        // Namespace declarations count as attributes, and spaces around = make no difference.
        QTest::newRow("namespace declarations") << QByteArray("<w:a xmlns:w='u' xmlns='v' w:x = '1'/>") << qsizetype(3);
        // A tag that the text cuts short is still counted.
        QTest::newRow("unterminated tag") << QByteArray("<a x='1' y='2") << qsizetype(2);
    }

    void largestCount()
    {
        QFETCH(QByteArray, xml);
        QFETCH(qsizetype, count);
        QCOMPARE(XmlAttributeLimit::largestCount(xml), count);
        QVERIFY(XmlAttributeLimit::check(xml, QStringLiteral("part"), int(count)).ok());
        if (count > 0)
            QVERIFY(!XmlAttributeLimit::check(xml, QStringLiteral("part"), int(count) - 1).ok());
    }
};

QTEST_GUILESS_MAIN(TestXmlAttributeLimit)
#include "test_xmlattributelimit.moc"
