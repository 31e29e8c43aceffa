/*
 * Feeds the document readers files built to be costly or misleading, and checks that each ends in
 * an empty text and a named error, or in exactly the text expected. The inputs include byte-order
 * marks in front of the wrong encoding, NUL bytes, devices and pipes, sparse oversized files, and
 * PDFs whose forms nest deeply or whose page tree or cross-reference table overclaims. The PDFs
 * are assembled in memory by pdfClaimingPages, cheapPagesPdf and the HostilePdf helpers, then
 * written into the one temporary directory m_dir. They are read through get_content,
 * decodePlainText or readPdf. A test passes its own PdfWorkBudget where it needs to change the
 * limits or read back how many drawing operations were counted.
 */
#include "core/TextLimits.h"
#include "documents/DocumentReader.h"
#include "documents/PdfReader.h"
#include "documents/PlainTextReader.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sys/stat.h>

#include "HostilePdf.h"
#include "TestSupport.h"

using namespace tallymere;

namespace
{
using HostilePdf::nestedFormsPdf;
using HostilePdf::pdfOf;

// A one-page PDF whose page tree claims claimedPages pages and whose trailer
// claims claimedObjects objects, so that the parser's own check of the page
// count against the objects lets the claim through.
QByteArray pdfClaimingPages(int claimedPages, int claimedObjects)
{
    // The page draws the word alone, which pageTreeClaimingMorePagesThanObjects looks for to show
    // that the one real page was read.
    const QByteArray stream = "BT /F1 12 Tf 72 720 Td (alone) Tj ET";
    // The references follow list order counted from 1: the catalog points at the page tree (2),
    // the tree at the page (3), and the page at the stream (4) and the font (5).
    const QList<QByteArray> objects {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count " + QByteArray::number(claimedPages) + " >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> >> "
        "/Contents 4 0 R >>",
        "<< /Length " + QByteArray::number(stream.size()) + " >>\nstream\n" + stream + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    // The second argument is the object count the trailer claims; the callers pass one more than
    // the claimed pages, for example 400 pages with 401 objects.
    return pdfOf(objects, claimedObjects);
}

// A PDF of `pages` pages that all show the same three words: the page objects
// inherit their resources and share one content stream, so that a page costs
// the file some eighty bytes.
QByteArray cheapPagesPdf(int pages)
{
    // Every page draws this one stream, so the text expected of n pages is n copies of one two
    // three.
    const QByteArray stream = "BT /F1 12 Tf 72 720 Td (one two three) Tj ET";
    QByteArray kids;
    // Page objects come after the four fixed objects, so page 0 is object 5, page 1 is object 6,
    // and three pages give the kids 5 0 R 6 0 R 7 0 R.
    for (int page = 0; page < pages; ++page)
        kids += QByteArray::number(5 + page) + " 0 R ";
    // MediaBox and Resources sit on the page tree node, so each page object can leave them out and
    // inherit them.
    QList<QByteArray> objects {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages)
            + " /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> >> >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Length " + QByteArray::number(stream.size()) + " >>\nstream\n" + stream + "\nendstream",
    };
    // Each page names only its parent and the shared stream 4 0 R, which keeps the file small as
    // the page count grows.
    for (int page = 0; page < pages; ++page)
        objects << "<< /Type /Page /Parent 2 0 R /Contents 4 0 R >>";
    return pdfOf(objects);
}
} // namespace

// Every file the tests write goes into m_dir, which lives as long as the test object; workLimits
// and cancelWhileAPageIsInterpreted both write the name forms.pdf there.
class TestHostileInputs : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    // Each row pairs raw file bytes with the text or the error expected; no row expects both, and
    // the mark-only row expects neither.
    void utf16WithMark_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");

        // The explicit length keeps the embedded NUL bytes, where the length-less constructor
        // would stop at the first one. The CR LF pair in these bytes is expected back as a single
        // newline, and the last four bytes as one character outside the basic plane.
        QTest::newRow("little-endian") << QByteArray("\xFF\xFEg\0\xE9\0\r\0\n\0\x3D\xD8\x00\xDE", 14)
                                       << QStringLiteral("g\u00E9\n\U0001F600") << QString();
        QTest::newRow("big-endian") << QByteArray("\xFE\xFF\0g\0\xE9\0\r\xD8\x3D\xDE\x00", 12)
                                    << QStringLiteral("g\u00E9\n\U0001F600") << QString();
        // A mark with nothing after it is an empty text, not an error.
        QTest::newRow("mark only") << QByteArray("\xFF\xFE") << QString() << QString();
        // A four-byte mark is taken as UTF-32, rather than as a UTF-16 mark followed by a NUL
        // character.
        QTest::newRow("utf-32 little-endian") << QByteArray("\xFF\xFE\0\0g\0\0\0\xE9\0\0\0\x00\xF6\x01\0", 16)
                                              << QStringLiteral("g\u00E9\U0001F600") << QString();
        QTest::newRow("utf-32 big-endian")
            << QByteArray("\0\0\xFE\xFF\0\0\0g\0\0\0\r\0\0\0\n", 16) << QStringLiteral("g\n") << QString();
        // A code point past the Unicode range is refused; the error names the four bytes it
        // occupies, 8 to 11, counted from the file's start with the mark included.
        QTest::newRow("utf-32 beyond unicode")
            << QByteArray("\xFF\xFE\0\0g\0\0\0\0\0\x11\0", 12) << QString()
            << QStringLiteral("UnicodeDecodeError: 'utf-32-le' codec can't decode bytes in position 8-11: "
                              "code point not in range(0x110000)");
        // Without any mark, UTF-16 is still expected to be recognised from the bytes alone.
        QTest::newRow("utf-16 little-endian, no mark")
            << QByteArray("c\0a\0f\0\xE9\0 \0a\0u\0 \0l\0a\0i\0t\0 \0\x3D\xD8\x00\xDE", 30)
            << QStringLiteral("caf\u00E9 au lait \U0001F600") << QString();
        QTest::newRow("utf-16 big-endian, no mark")
            << QByteArray("\0W\0o\0r\0d\0s", 10) << QStringLiteral("Words") << QString();
        // After the two-byte mark and the two bytes of g, one byte is left over; the error points
        // at position 4, with the mark counted.
        QTest::newRow("odd length") << QByteArray("\xFF\xFEg\0h", 5) << QString()
                                    << QStringLiteral("UnicodeDecodeError: 'utf-16-le' codec can't decode byte 0x68 "
                                                      "in position 4: truncated data");
        // A stray mark before UTF-8 text: read as UTF-16, "the text" would be ideographs.
        const QString stray = QStringLiteral(
            "UnicodeDecodeError: 'utf-8' codec can't decode byte 0x%1 in position 0: invalid start byte\nHint: the "
            "file starts with the bytes %2 of a UTF-16 byte order mark, but the rest of it is UTF-8 text; remove those "
            "two bytes, or save the file again as UTF-8.");
        // The decoder message gives the mark's first byte in lowercase hex at position 0, while
        // the hint names both bytes in upper case.
        QTest::newRow("utf-8 behind FF FE")
            << QByteArray("\xFF\xFEthe text") << QString() << stray.arg(QStringLiteral("ff"), QStringLiteral("FF FE"));
        // Eleven bytes cannot be UTF-16, yet this row expects the same UTF-8 verdict rather than
        // the truncated-data error of the odd-length row.
        QTest::newRow("utf-8 of odd length behind FF FE") << QByteArray("\xFF\xFEthe text\n") << QString()
                                                          << stray.arg(QStringLiteral("ff"), QStringLiteral("FF FE"));
        // Non-ASCII UTF-8 behind the big-endian mark gets the same hint, naming that mark's bytes.
        QTest::newRow("cyrillic utf-8 behind FE FF")
            << QByteArray("\xFE\xFF") + QStringLiteral("слово").toUtf8() << QString()
            << stray.arg(QStringLiteral("fe"), QStringLiteral("FE FF"));
        // UTF-16 with no ASCII character has no NUL byte; as UTF-8 it holds a control character.
        QTest::newRow("utf-16 ideographs only")
            << QByteArray("\xFF\xFE\x60\x4F\x7D\x59\x16\x4E\x4C\x75", 10) << QStringLiteral("你好世界") << QString();
        // A high surrogate followed by an ordinary character is refused; the error names its two
        // bytes, positions 4 and 5, with the mark counted.
        QTest::newRow("lone surrogate")
            << QByteArray("\xFE\xFF\0a\xD8\x3D\0b", 8) << QString()
            << QStringLiteral("UnicodeDecodeError: 'utf-16-be' codec can't decode bytes in position 4-5: "
                              "illegal UTF-16 surrogate");
    }

    // Every row is written under the name utf16.txt and read through get_content, and both text
    // and error must match exactly.
    void utf16WithMark()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(QString, error);
        const DocumentContent content
            = get_content(TestSupport::writeFile(m_dir.path(), QStringLiteral("utf16.txt"), bytes));
        QCOMPARE(content.text, text);
        QCOMPARE(content.error, error);
    }

    // Rows carry bytes that are not valid UTF-8, together with a phrase the hint line must
    // contain.
    void undecodableTextGetsOneHint_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("hint");
        QTest::newRow("legacy 8-bit") << QByteArray("caf\xE9 cr\xE8me") << QStringLiteral("legacy 8-bit encoding");
    }

    // The error must be exactly two lines: the decoder's message for the first bad byte, then a
    // single Hint: line.
    void undecodableTextGetsOneHint()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, hint);
        const DocumentContent content
            = get_content(TestSupport::writeFile(m_dir.path(), QStringLiteral("legacy.txt"), bytes));
        QVERIFY(content.text.isEmpty());
        const QStringList lines = content.error.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines.at(0).startsWith(QStringLiteral("UnicodeDecodeError: 'utf-8' codec can't decode byte 0xe9")),
            qPrintable(lines.at(0)));
        QVERIFY2(
            lines.at(1).startsWith(QStringLiteral("Hint: ")) && lines.at(1).contains(hint), qPrintable(lines.at(1)));
    }

    // NUL characters mean bytes read in the wrong encoding, or no text at all:
    // never letters to profile.
    void nulCharactersAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("utf-32 without mark") << QByteArray("c\0\0\0a\0\0\0t\0\0\0", 12);
        // The literal is split so that the escape \x02 does not take the letters c and d as more
        // hex digits; the length 9 keeps the NUL bytes.
        QTest::newRow("binary in utf-8") << QByteArray("ab\0\x01\x02"
                                                       "cd\0\0",
            9);
        // It is split for the same reason: \xFE followed directly by a would be read as one longer
        // hex escape.
        QTest::newRow("utf-16 with mark") << QByteArray("\xFF\xFE"
                                                        "a\0\0\0",
            6);
    }

    void nulCharactersAreRefused()
    {
        QFETCH(QByteArray, bytes);
        // decodePlainText takes the bytes directly, with no file written.
        const DocumentContent content = decodePlainText(bytes);
        QCOMPARE(content.text, QString());
        QVERIFY2(content.error.startsWith(QStringLiteral("Exception: the file holds NUL characters")),
            qPrintable(content.error));
        QVERIFY2(content.error.contains(QStringLiteral("\nHint: ")), qPrintable(content.error));
    }

    // Only regular files are read: a link to an endless device or a named pipe
    // is refused before it is opened, so the reading neither blocks nor runs out of memory.
    void specialFilesAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("pipe");
        QTest::addColumn<QString>("kind");
        // Both kinds of special file are tried under each of the three extensions, six rows in
        // all, so the refusal is checked for each extension.
        for (const QString &extension : { QStringLiteral("txt"), QStringLiteral("pdf"), QStringLiteral("docx") }) {
            QTest::addRow("device link .%s", qPrintable(extension))
                << QStringLiteral("zero.") + extension << false << QStringLiteral("a device");
            QTest::addRow("named pipe .%s", qPrintable(extension))
                << QStringLiteral("pipe.") + extension << true << QStringLiteral("a named pipe");
        }
    }

    void specialFilesAreRefused()
    {
        QFETCH(QString, name);
        QFETCH(bool, pipe);
        QFETCH(QString, kind);
        const QString path = m_dir.filePath(name);
        // mkfifo returns 0 on success; the other rows make a symbolic link to /dev/zero, a device
        // that reads as endless zeros.
        if (pipe)
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        const DocumentContent content = get_content(path);
        QCOMPARE(content.text, QString());
        // The message names the path as given, which is the link itself, not the device it points
        // to.
        QCOMPARE(content.error, QStringLiteral("Exception: %1 is not a regular file (%2)").arg(path, kind));
    }

    // Each reader refuses a text beyond the ceiling it is given and takes one at it.
    void characterCeiling_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<qsizetype>("length");
        const QString docs = TestSupport::dataPath(QStringLiteral("docs/"));
        // The CR LF pair counts as one character, so these eleven bytes make a ten-character text.
        QTest::newRow("txt") << TestSupport::writeFile(m_dir.path(), QStringLiteral("ten.txt"), "a\r\nbcdefghi")
                             << qsizetype(10);
        // Of the eight bytes, two are the mark, leaving three two-byte characters.
        QTest::newRow("txt utf-16") << TestSupport::writeFile(
            m_dir.path(), QStringLiteral("three.txt"), QByteArray("\xFF\xFEx\0y\0z\0", 8))
                                    << qsizetype(3);
        // For the DOCX and PDF rows, the ceiling is the length a read with the default ceiling
        // returns, so the rows follow whatever the sample files hold.
        QTest::newRow("docx") << docs + QStringLiteral("personal_worldview_essay.docx")
                              << get_content(docs + QStringLiteral("personal_worldview_essay.docx")).text.size();
        QTest::newRow("pdf") << docs + QStringLiteral("proces_verbal_french.pdf")
                             << get_content(docs + QStringLiteral("proces_verbal_french.pdf")).text.size();
    }

    void characterCeiling()
    {
        QFETCH(QString, path);
        QFETCH(qsizetype, length);
        // length must exceed 1 so that the refused ceiling, length - 1, stays at 1 or more.
        QVERIFY(length > 1);
        const DocumentContent whole = get_content(path, length);
        QCOMPARE(whole.error, QString());
        QCOMPARE(whole.text.size(), length);
        const DocumentContent refused = get_content(path, length - 1);
        QCOMPARE(refused.text, QString());
        // tooManyCharacters is given the ceiling that was passed, so the message names the ceiling
        // the text went past.
        QCOMPARE(refused.error, QStringLiteral("Exception: ") + TextLimits::tooManyCharacters(length - 1));
    }

    // A file that cannot hold fewer characters than the ceiling is refused before
    // it is read (a sparse file: nothing is written to the disk).
    void hugeTextFileRefusedUnread()
    {
        QFile file(m_dir.filePath(QStringLiteral("huge.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // resize leaves a hole, so a file this far past the ceiling costs no disk writes.
        QVERIFY(file.resize(3 * TextLimits::MaxCharacters + 3));
        file.close();
        const DocumentContent content = get_content(file.fileName());
        QCOMPARE(content.text, QString());
        // get_content is called without a ceiling, so the message is built with tooManyCharacters'
        // default.
        QCOMPARE(content.error, QStringLiteral("Exception: ") + TextLimits::tooManyCharacters());
    }

    // A PDF beyond the byte limit is refused before it is read (a sparse file:
    // nothing is written to the disk).
    void hugePdfRefusedUnread()
    {
        QFile file(m_dir.filePath(QStringLiteral("huge.pdf")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // One byte past MaxPdfBytes is the smallest size the byte limit must refuse.
        QVERIFY(file.resize(MaxPdfBytes + 1));
        file.close();
        const DocumentContent content = get_content(file.fileName());
        QCOMPARE(content.text, QString());
        // The message states the limit as 256 MiB, so it has to change together with MaxPdfBytes.
        QCOMPARE(content.error,
            QStringLiteral("Exception: the PDF is larger than 256 MiB, the most a PDF may be; split it into smaller "
                           "files"));
    }

    // Forms that draw each other a hundred thousand times from two kilobytes end
    // the page at the budget: the work done is bounded by the page's limit.
    void nestedFormsAreTooComplex()
    {
        // Five levels of ten forms multiply to a hundred thousand draws, all from under 2,500
        // bytes.
        const QByteArray pdf = nestedFormsPdf(5, 10);
        QVERIFY(pdf.size() < 2500);
        const QString path = TestSupport::writeFile(m_dir.path(), QStringLiteral("forms.pdf"), pdf);
        // The budget keeps its defaults, so the page limit in play is DefaultOperationsPerPage.
        PdfWorkBudget budget;
        const DocumentContent content = readPdf(path, TextLimits::MaxCharacters, budget);
        QCOMPARE(content.text, QString());
        QVERIFY2(content.error.startsWith(QStringLiteral("PDF extraction summary: 0/1 page(s) succeeded, 1 failed.")),
            qPrintable(content.error));
        QVERIFY2(content.error.contains(QStringLiteral("[page 1] PdfTooComplex: the page is too complex: it runs more "
                                                       "than %1 drawing operations")
                                            .arg(PdfWorkBudget::DefaultOperationsPerPage)),
            qPrintable(content.error));
        // The count stops one past the page limit: the operation that crosses the limit is
        // counted, and the document has no second page to add more.
        QCOMPARE(budget.documentOperations(), PdfWorkBudget::DefaultOperationsPerPage + 1);
        // get_content, with no budget passed, must produce the very same error.
        QCOMPARE(get_content(path).error, content.error);
    }

    // The page's and the document's limits, each on its own.
    void workLimits_data()
    {
        QTest::addColumn<qint64>("perPage");
        QTest::addColumn<qint64>("perDocument");
        QTest::addColumn<int>("pageMs");
        QTest::addColumn<int>("documentMs");
        QTest::addColumn<QString>("error");
        QTest::addColumn<qint64>("work");
        // Three levels of ten: a thousand text draws.
        QTest::newRow("within all") << qint64(5000) << qint64(5000) << 60'000 << 60'000 << QString() << qint64(-1);
        // With a page cap of 100, the 101st operation ends the page and remains counted.
        QTest::newRow("page limit") << qint64(100) << qint64(5000) << 60'000 << 60'000
                                    << QStringLiteral("[page 1] PdfTooComplex: the page is too complex: it runs more "
                                                      "than 100 drawing operations")
                                    << qint64(101);
        // No time at all: the first look at the clock stops the page.
        QTest::newRow("page time") << qint64(5000) << qint64(5000) << 0 << 60'000
                                   << QStringLiteral("[page 1] PdfTooComplex: the page is too complex: interpreting it "
                                                     "took more than 0 seconds of processor time, after 64 drawing "
                                                     "operations")
                                   << PdfWorkBudget::TimeCheckEvery;
        // The page alone runs a thousand operations, so the document cap of 200 is crossed inside
        // page 1, and the 201st operation is counted.
        QTest::newRow("document limit") << qint64(5000) << qint64(200) << 60'000 << 60'000
                                        << QStringLiteral("PdfTooComplex: the PDF is too complex: its pages run more "
                                                          "than 200 drawing operations in all (the reading stopped on "
                                                          "page 1)")
                                        << qint64(201);
        // No time at all: the first look at the clock, once the first page is found, ends the reading.
        QTest::newRow("document time") << qint64(5000) << qint64(5000) << 60'000 << 0
                                       << QStringLiteral("PdfTooComplex: the PDF is too complex: reading it took more "
                                                         "than 0 seconds of processor time (the reading stopped on "
                                                         "page 1)")
                                       << qint64(0);
    }

    void workLimits()
    {
        QFETCH(qint64, perPage);
        QFETCH(qint64, perDocument);
        QFETCH(int, pageMs);
        QFETCH(int, documentMs);
        QFETCH(QString, error);
        QFETCH(qint64, work);
        // Three levels of ten forms give the thousand text draws the rows are sized for.
        const QString path = TestSupport::writeFile(m_dir.path(), QStringLiteral("forms.pdf"), nestedFormsPdf(3, 10));
        // The arguments are, in order: operations per page, operations per document, page time,
        // document time.
        PdfWorkBudget budget(
            perPage, perDocument, std::chrono::milliseconds(pageMs), std::chrono::milliseconds(documentMs));
        const DocumentContent content = readPdf(path, TextLimits::MaxCharacters, budget);
        if (error.isEmpty()) {
            QCOMPARE(content.error, QString());
            // After trimming, the text must be nothing but the letter a.
            QVERIFY2(QRegularExpression(QStringLiteral("^a+$")).match(content.text.trimmed()).hasMatch(),
                qPrintable(content.text));
            // The check is a lower bound rather than an exact count, because more than the
            // thousand text draws are counted.
            QVERIFY2(budget.documentOperations() > 1000, qPrintable(QString::number(budget.documentOperations())));
        } else {
            QCOMPARE(content.text, QString());
            QVERIFY2(content.error.contains(error), qPrintable(content.error));
            QCOMPARE(budget.documentOperations(), work);
        }
    }

    // A document of more pages than the limit is refused before a page is read,
    // however cheap its pages: a hundred thousand pages of three words took minutes.
    void pageLimit_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("limit");
        QTest::newRow("at the limit") << 3 << 3;
        QTest::newRow("one past the limit") << 4 << 3;
        // The default-limit row is read through get_content, so it is the default budget's page
        // limit that refuses it.
        QTest::newRow("one past the default limit")
            << PdfWorkBudget::DefaultPagesPerDocument + 1 << PdfWorkBudget::DefaultPagesPerDocument;
    }

    void pageLimit()
    {
        QFETCH(int, pages);
        QFETCH(int, limit);
        const QString path = TestSupport::writeFile(m_dir.path(), QStringLiteral("pages.pdf"), cheapPagesPdf(pages));
        // The fifth argument is the page limit; the other four stay at their defaults, so only the
        // page count can trip.
        PdfWorkBudget budget(PdfWorkBudget::DefaultOperationsPerPage, PdfWorkBudget::DefaultOperationsPerDocument,
            PdfWorkBudget::DefaultTimePerPage, PdfWorkBudget::DefaultTimePerDocument, limit);
        int pagesRead = 0;
        DocumentReadControl control;
        // pagesRead keeps the last done count reported, and stays 0 if progress is never called.
        control.progress = [&](int done, int) { pagesRead = done; };
        // get_content builds its own budget, so any limit below the default needs readPdf with the
        // budget above.
        const DocumentContent content = limit == PdfWorkBudget::DefaultPagesPerDocument
            ? get_content(path, TextLimits::MaxCharacters, control)
            : readPdf(path, TextLimits::MaxCharacters, budget, control);
        if (pages <= limit) {
            QCOMPARE(content.error, QString());
            // The pages are expected joined by whitespace, which simplified collapses to single
            // spaces.
            QCOMPARE(content.text.simplified(), QStringList(pages, QStringLiteral("one two three")).join(u' '));
            QCOMPARE(pagesRead, pages);
            return;
        }
        QCOMPARE(content.text, QString());
        QCOMPARE(pagesRead, 0);
        const QStringList lines = content.error.split(QLatin1Char('\n'));
        // The summary counts no pages at all, because the refusal comes before the first page is
        // read.
        QCOMPARE(lines.value(0), QStringLiteral("PDF extraction summary: 0/0 page(s) succeeded, 0 failed."));
        // Index 1 is the parser line and index 2 is empty, so the refusal entry sits at index 3.
        QCOMPARE(lines.value(3),
            QStringLiteral("PdfTooManyPages: the PDF has %1 pages, more than the %2 a PDF may have; it was not read "
                           "(split it into smaller files)")
                .arg(pages)
                .arg(limit));
    }

    // A reading cancelled from another thread stops in the middle of a page.
    void cancelWhileAPageIsInterpreted()
    {
        const QString path = TestSupport::writeFile(m_dir.path(), QStringLiteral("forms.pdf"), nestedFormsPdf(5, 10));
        // The flag is read by the reading thread through control.cancel while this thread sets it,
        // hence the atomic.
        std::atomic<bool> cancel = false;
        PdfWorkBudget budget;
        DocumentContent content;
        std::unique_ptr<QThread> reading(QThread::create([&] {
            DocumentReadControl control;
            control.cancel = &cancel;
            content = readPdf(path, TextLimits::MaxCharacters, budget, control);
        }));
        reading->start();
        // After 100 ms the reading is expected to be inside the single page of a hundred thousand
        // draws, so the cancel lands mid-page.
        QThread::msleep(100);
        cancel = true;
        // wait returns false if the thread is still running after 60 seconds, which fails the test
        // instead of hanging it.
        QVERIFY(reading->wait(60'000));
        QVERIFY(content.cancelled);
        QCOMPARE(content.text, QString());
        QCOMPARE(content.error, QStringLiteral("Exception: the reading was cancelled"));
        // A stop by the page limit would count one more than DefaultOperationsPerPage, so this
        // bound shows that the cancel ended the page.
        QVERIFY(budget.documentOperations() <= PdfWorkBudget::DefaultOperationsPerPage);
    }

    // A cross-reference table that claims millions of objects in a file of a few
    // hundred bytes is refused before the parser sets aside room for them.
    void crossReferenceClaimingMillionsOfObjects()
    {
        // Twenty million pages with one more object keeps the page-against-objects check
        // satisfied, leaving only the object count out of proportion to the file.
        const QByteArray pdf = pdfClaimingPages(20'000'000, 20'000'001);
        const DocumentContent content
            = get_content(TestSupport::writeFile(m_dir.path(), QStringLiteral("objects.pdf"), pdf));
        QCOMPARE(content.text, QString());
        QVERIFY2(content.error.contains(QStringLiteral("PdfSyntaxError: the cross-reference table claims 20000001 "
                                                       "objects, more than a file of %1 bytes can hold")
                                            .arg(pdf.size())),
            qPrintable(content.error));
    }

    // A page tree that claims far more pages than the file holds objects, the
    // cross-reference table going along with it: the pages read are bounded by
    // the file's objects.
    void pageTreeClaimingMorePagesThanObjects()
    {
        const QByteArray pdf = pdfClaimingPages(500'000, 500'001);
        QVERIFY(pdf.size() < 700);
        const DocumentContent content
            = get_content(TestSupport::writeFile(m_dir.path(), QStringLiteral("claims.pdf"), pdf));
        QVERIFY2(content.text.contains(QStringLiteral("alone")), qPrintable(content.text));
        const QString summary = content.error.section(QLatin1Char('\n'), 0, 0);
        QVERIFY2(summary.startsWith(QStringLiteral("PDF extraction summary: 1/")), qPrintable(content.error));
        // This takes the number after the slash in 1/N page(s), which is the count of pages
        // reached.
        const int reached = summary.section(QLatin1Char('/'), 1).section(QLatin1Char(' '), 0, 0).toInt();
        // The pages reached must stay within 2 × 5 + 1 = 11, a bound set by the file's five
        // objects.
        QVERIFY2(reached <= 2 * 5 + 1, qPrintable(summary));
    }

    // A run of unreadable pages ends the reading, with a line that says so.
    void runOfUnreadablePagesEndsTheReading()
    {
        // Enough objects that the bound by objects lets every claimed page through.
        QByteArray pdf = pdfClaimingPages(400, 401);
        // The 400 copies of % obj form a single comment line before xref and add no real object,
        // so every claimed page past the first is unreadable.
        pdf.insert(pdf.indexOf("xref"), QByteArray("% obj").repeated(400) + "\n");
        const DocumentContent content
            = get_content(TestSupport::writeFile(m_dir.path(), QStringLiteral("run.pdf"), pdf));
        // One page succeeds, then MaxUnreadablePagesInARow fail, so MaxUnreadablePagesInARow + 1
        // pages are reached before the reading stops.
        QVERIFY2(content.error.startsWith(QStringLiteral("PDF extraction summary: 1/%1 page(s) succeeded, %2 failed.")
                                              .arg(MaxUnreadablePagesInARow + 1)
                                              .arg(MaxUnreadablePagesInARow)),
            qPrintable(content.error));
        QVERIFY2(content.error.contains(QStringLiteral("PdfPageTreeError: the reading stopped after %1 unreadable "
                                                       "pages in a row")
                                            .arg(MaxUnreadablePagesInARow)),
            qPrintable(content.error));
    }
};

QTEST_GUILESS_MAIN(TestHostileInputs)
#include "test_hostileinputs.moc"
