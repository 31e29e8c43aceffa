/*
 * Tests DocxWriter::save by saving a DocxDocument into a temporary directory and parsing the
 * result with DocxReadBack, which gives paragraphs of runs with text and colour plus the
 * document's font and size. Rows check escaping, whitespace, line-break folding and the removal of
 * characters XML cannot carry. Other tests check joining of same-coloured runs, colour validation,
 * an empty document and saves that fail.
 */
#include "documents/DocxWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "DocxReadBack.h"
#include "TestSupport.h"

using namespace tallymere;

class TestDocxWriter : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so every test writes into the same directory and
    // saveAndRead overwrites out.docx each time.
    QTemporaryDir m_dir;

    // Any failure to save or read back ends the run through qFatal, so the tests only ever see a
    // document that was both written and parsed.
    DocxReadBack::Document saveAndRead(const DocxDocument &document)
    {
        const QString path = m_dir.filePath(QStringLiteral("out.docx"));
        const Status saved = DocxWriter::save(path, document);
        if (!saved.ok())
            qFatal("cannot save: %s", qPrintable(saved.error()));
        const auto read = DocxReadBack::read(path);
        if (!read.ok())
            qFatal("%s", qPrintable(read.error()));
        return read.value();
    }

private Q_SLOTS:
    void textRoundTrips_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("markup characters")
            << QStringLiteral("a & b < c > d \"e\" 'f'") << QStringLiteral("a & b < c > d \"e\" 'f'");
        QTest::newRow("tabs") << QStringLiteral("\tone\t\ttwo\t") << QStringLiteral("\tone\t\ttwo\t");
        QTest::newRow("leading and double spaces")
            << QStringLiteral("   so  far   ") << QStringLiteral("   so  far   ");
        QTest::newRow("non-BMP") << QStringLiteral("smile \U0001F600 \U0001D518!")
                                 << QStringLiteral("smile \U0001F600 \U0001D518!");
        // "\r\n" and U+2028 come back as the same line feed as "\n".
        QTest::newRow("line breaks") << QStringLiteral("one\ntwo\r\nthree\u2028four")
                                     << QStringLiteral("one\ntwo\nthree\nfour");
        QTest::newRow("characters XML cannot hold") << QStringLiteral("a\x01"
                                                                      "b\x0B"
                                                                      "c\uFFFEd")
                                                    << QStringLiteral("abcd");
        // Unpaired high and low surrogates are dropped, like the characters of the row above.
        QTest::newRow("unpaired surrogates") << QString::fromUtf16(u"x\xD800y\xDC00z") << QStringLiteral("xyz");
    }

    void textRoundTrips()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        DocxDocument document;
        // One paragraph of two runs: the text coloured c00000, and " tail" with no colour.
        document.paragraphs.append({ { { text, QStringLiteral("c00000") }, { QStringLiteral(" tail"), QString() } } });
        const DocxReadBack::Document read = saveAndRead(document);
        QCOMPARE(read.paragraphs.size(), 1);
        const DocxReadBack::Paragraph &runs = read.paragraphs.first();
        QCOMPARE(DocxReadBack::text(runs), expected + QStringLiteral(" tail"));
        // A line break inside the text does not split its run, so there are still two runs. The
        // colour comes back upper-cased.
        QCOMPARE(runs.size(), 2);
        QCOMPARE(runs.at(0).color, QStringLiteral("C00000"));
        QVERIFY(runs.at(1).color.isEmpty());
    }

    void paragraphsColoursAndFont()
    {
        DocxDocument document;
        document.fontFamily = QStringLiteral("DejaVu Sans");
        document.pointSize = 11.5;
        // Six runs in the first paragraph become four. "ff0000" joins "FF0000" to give "reddish",
        // and the empty blue run vanishes, leaving "." as its own uncoloured run. The second
        // paragraph is empty.
        document.paragraphs = {
            { { { QStringLiteral("The"), QStringLiteral("00AA00") }, { QStringLiteral(" "), QString() },
                { QStringLiteral("red"), QStringLiteral("FF0000") },
                { QStringLiteral("dish"), QStringLiteral("ff0000") }, { QString(), QStringLiteral("0000FF") },
                { QStringLiteral("."), QString() } } },
            {},
            { { { QStringLiteral("odd colour"), QStringLiteral("red") } } },
        };
        const DocxReadBack::Document read = saveAndRead(document);
        QCOMPARE(read.font, QStringLiteral("DejaVu Sans"));
        QCOMPARE(read.size, 11.5);
        QCOMPARE(read.paragraphs.size(), 3);
        const DocxReadBack::Paragraph first = read.paragraphs.at(0);
        // Runs of one colour are joined; an empty run leaves nothing behind.
        QCOMPARE(first.size(), 4);
        QCOMPARE(first.at(0).text, QStringLiteral("The"));
        QCOMPARE(first.at(0).color, QStringLiteral("00AA00"));
        QVERIFY(first.at(1).color.isEmpty());
        QCOMPARE(first.at(2).text, QStringLiteral("reddish"));
        QCOMPARE(first.at(2).color, QStringLiteral("FF0000"));
        QCOMPARE(first.at(3).text, QStringLiteral("."));
        QVERIFY(first.at(3).color.isEmpty());
        QVERIFY(read.paragraphs.at(1).isEmpty());
        // A colour that is not six hex digits is left out rather than written broken.
        QCOMPARE(DocxReadBack::text(read.paragraphs.at(2)), QStringLiteral("odd colour"));
        QVERIFY(read.paragraphs.at(2).first().color.isEmpty());
    }

    void emptyDocumentIsValid()
    {
        // A document with no paragraphs still reads back as one empty paragraph.
        const DocxReadBack::Document read = saveAndRead(DocxDocument {});
        QCOMPARE(read.paragraphs.size(), 1);
        QVERIFY(read.paragraphs.first().isEmpty());
    }

    void failedSaveKeepsTheOldFile()
    {
        // A folder that does not exist: the error names the file, and nothing is made.
        const QString missing = m_dir.filePath(QStringLiteral("no/such/folder/out.docx"));
        const Status failed = DocxWriter::save(missing, DocxDocument {});
        QVERIFY(!failed.ok());
        QVERIFY2(failed.error().startsWith(missing + QStringLiteral(": ")), qPrintable(failed.error()));
        QVERIFY(!QFile::exists(missing));

        // A folder in the file's place is not replaced.
        const QString folder = m_dir.filePath(QStringLiteral("taken.docx"));
        // Makes a directory at the very path the save targets.
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(!DocxWriter::save(folder, DocxDocument {}).ok());
        QVERIFY(QFileInfo(folder).isDir());
    }
};

QTEST_GUILESS_MAIN(TestDocxWriter)
#include "test_docxwriter.moc"
