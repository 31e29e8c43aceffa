/*
 * Tests get_content on plain text files and FileIO::walkFilePaths. For text, the file extension
 * picks the reader and the bytes must be strict UTF-8; walkFilePaths lists the files under a
 * folder in a fixed order. Each test writes its files into a fresh temporary folder, except the
 * Latin-1 excerpt, which comes from the data folder.
 */
#include "documents/DocumentReader.h"
#include "documents/FileIO.h"

#include <QTemporaryDir>
#include <QTest>

#include "TestSupport.h"

using namespace tallymere;

class TestPlainText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reading_data()
    {
        // errorStart is the expected start of the error text; empty means there must be no error.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("errorStart");

        QTest::newRow("upper-case extension")
            << QStringLiteral("NOTES.TXT") << QByteArray("Hello") << QStringLiteral("Hello") << QString();
        // The leading byte order mark is dropped and the rest is decoded as UTF-8.
        QTest::newRow("bom dropped") << QStringLiteral("a.txt") << QByteArray("\xEF\xBB\xBFOne \xC3\xA9")
                                     << QStringLiteral("One é") << QString();
        // The same three bytes anywhere after the start are kept, as the character U+FEFF.
        QTest::newRow("bom only at start")
            << QStringLiteral("a.txt") << QByteArray("a\xEF\xBB\xBF") << QStringLiteral("a\uFEFF") << QString();
        // CR LF and a lone CR both become LF: a, CR LF, b, CR, c, LF, CR LF, d gives a, b, c, an
        // empty line and d.
        QTest::newRow("line ends") << QStringLiteral("a.txt") << QByteArray("a\r\nb\rc\n\r\nd")
                                   << QStringLiteral("a\nb\nc\n\nd") << QString();
        // Bytes that are not valid UTF-8 give no text at all, not a partial one; this includes a
        // sequence cut off at the end and an encoded surrogate.
        QTest::newRow("latin-1") << QStringLiteral("a.txt") << QByteArray("caf\xE9") << QString()
                                 << QStringLiteral("UnicodeDecodeError: ");
        QTest::newRow("truncated sequence") << QStringLiteral("a.txt") << QByteArray("ok\xE2\x82") << QString()
                                            << QStringLiteral("UnicodeDecodeError: ");
        QTest::newRow("surrogate encoded") << QStringLiteral("a.txt") << QByteArray("\xED\xA0\x80") << QString()
                                           << QStringLiteral("UnicodeDecodeError: ");
        // A name with another extension, or with none, gives neither text nor error.
        QTest::newRow("other extension") << QStringLiteral("a.rtf") << QByteArray("{\\rtf1 hi}") << QString()
                                         << QString();
        QTest::newRow("no extension") << QStringLiteral("README") << QByteArray("text") << QString() << QString();
    }

    void reading()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(QString, errorStart);
        QTemporaryDir dir;
        const DocumentContent content = get_content(TestSupport::writeFile(dir.path(), name, bytes));
        QCOMPARE(content.text, text);
        if (errorStart.isEmpty())
            QCOMPARE(content.error, QString());
        else
            QVERIFY2(content.error.startsWith(errorStart), qPrintable(content.error));
    }

    void failuresBecomeErrorTexts()
    {
        QTemporaryDir dir;
        // An empty path is no failure and gives no error.
        QCOMPARE(get_content(QString()).error, QString());
        const DocumentContent missing = get_content(dir.filePath(QStringLiteral("missing.txt")));
        QVERIFY(missing.text.isEmpty());
        QVERIFY(missing.error.startsWith(QStringLiteral("Exception: ")));
        QDir(dir.path()).mkdir(QStringLiteral("folder.txt"));
        const DocumentContent folder = get_content(dir.filePath(QStringLiteral("folder.txt")));
        QVERIFY(folder.error.startsWith(QStringLiteral("Exception: ")));
    }

    void latin1CorpusText()
    {
        const DocumentContent content = get_content(TestSupport::dataPath(QStringLiteral("texts/latin1_excerpt.txt")));
        QVERIFY(content.text.isEmpty());
        QVERIFY2(content.error.startsWith(QStringLiteral("UnicodeDecodeError: ")), qPrintable(content.error));
        // The message gives the offending byte in hex and its offset in the file.
        QVERIFY2(content.error.contains(QStringLiteral("0xeb in position 44")), qPrintable(content.error));
    }

    void walkListsFilesBeforeSubfolders_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("plain folder") << QString();
        QTest::newRow("trailing separator") << QStringLiteral("/");
    }

    // Files in the top folder come first, and a folder's files come before those of its
    // subfolders. With a trailing separator the paths come out the same, with no doubled
    // separator.
    void walkListsFilesBeforeSubfolders()
    {
        QFETCH(QString, suffix);
        QTemporaryDir dir;
        // writeFile creates the subfolders a name needs; empty files are listed like any other.
        TestSupport::writeFile(dir.path(), QStringLiteral("top.txt"), "");
        TestSupport::writeFile(dir.path(), QStringLiteral("sub/inner.txt"), "");
        TestSupport::writeFile(dir.path(), QStringLiteral("sub/deeper/deep.pdf"), "");
        const QStringList paths = FileIO::walkFilePaths(dir.path() + suffix);
        QCOMPARE(paths.size(), 3);
        QCOMPARE(paths.first(), dir.path() + QStringLiteral("/top.txt"));
        QVERIFY(paths.indexOf(dir.path() + QStringLiteral("/sub/inner.txt"))
            < paths.indexOf(dir.path() + QStringLiteral("/sub/deeper/deep.pdf")));
    }

    // An empty path gives an empty list.
    void walkOfNoFolderListsNothing() { QCOMPARE(FileIO::walkFilePaths(QString()), QStringList()); }
};

QTEST_GUILESS_MAIN(TestPlainText)
#include "test_plaintext.moc"
