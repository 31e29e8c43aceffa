/*
 * Checks plainTextBytes and savePlainText. plainTextBytes encodes text as UTF-8 without a
 * byte-order mark, turns every line break into the platform's line end and always ends with one.
 * savePlainText writes those bytes over a file.
 */
#include "formats/PlainTextExport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"

using namespace tallymere;

class TestPlainTextExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bytes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Platform>("platform");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("empty text, Linux") << QString() << Platform::Linux << QByteArray("\n");
        QTest::newRow("empty text, Windows") << QString() << Platform::Windows << QByteArray("\r\n");
        QTest::newRow("LF on Windows") << QStringLiteral("a\nb") << Platform::Windows << QByteArray("a\r\nb\r\n");
        // CRLF, CR, U+2028 and LF each become one LF on macOS. The text already ends in a break,
        // so the added final line end makes a blank last line.
        QTest::newRow("mixed breaks on macOS")
            << QStringLiteral("a\r\nb\rc\u2028d\n") << Platform::MacOS << QByteArray("a\nb\nc\nd\n\n");
        QTest::newRow("UTF-8 without a byte-order mark") << QStringLiteral("caf\u00e9 \U0001F600") << Platform::Linux
                                                         << QByteArray("caf\xc3\xa9 \xf0\x9f\x98\x80\n");
    }

    void bytes()
    {
        QFETCH(QString, text);
        QFETCH(Platform, platform);
        QFETCH(QByteArray, expected);
        QCOMPARE(plainTextBytes(text, platform), expected);
    }

    void save()
    {
        QTemporaryDir dir;
        const QString path = TestSupport::writeFile(dir.path(), QStringLiteral("out.txt"), "old contents");
        QVERIFY(savePlainText(path, QStringLiteral("new"), Platform::Linux).ok());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The old, longer contents are replaced whole, not overwritten in place.
        QCOMPARE(file.readAll(), QByteArray("new\n"));

        const QString missing = dir.filePath(QStringLiteral("missing/out.txt"));
        const Status failed = savePlainText(missing, QStringLiteral("x"), Platform::Linux);
        QVERIFY(!failed.ok());
        // A failed save reports the target path, a colon and a space before the reason.
        QVERIFY2(failed.error().startsWith(missing + QStringLiteral(": ")), qPrintable(failed.error()));
    }
};

QTEST_GUILESS_MAIN(TestPlainTextExport)
#include "test_plaintextexport.moc"
