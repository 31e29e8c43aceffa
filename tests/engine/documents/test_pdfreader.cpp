/*
 * Tests the PDF path of get_content: text from fixture files and from PDFs built in memory, the
 * progress and cancel callbacks, and the error report for unreadable pages, broken files and paths
 * that cannot be opened. makePdf writes a complete file with numbered objects and a
 * cross-reference table, so a test chooses the page count, each page's text and which pages the
 * parser cannot find. fixtureBytes loads fixtures that are then cut short. A failed read comes
 * back as an error text whose first two lines are a summary and a parser detail, then a blank
 * line, then one entry per failure; the checks split it on those lines.
 */
#include "core/TextLimits.h"
#include "documents/DocumentReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <map>

#include "TestSupport.h"

using namespace tallymere;

namespace
{
// A small, well-formed PDF with one page per text (an empty text gives a page
// with nothing on it). Pages listed in brokenPages are left out of the file
// while the page tree still points at them, so that the parser cannot read them.
QByteArray makePdf(const QStringList &pageTexts, const QList<int> &brokenPages = {})
{
    // Kept in object-number order, so objects are written, and their offsets taken, in the order
    // the cross-reference table lists them.
    std::map<int, QByteArray> objects;
    QStringList kids;
    // Objects 1 to 3 are the catalog, the page tree and the font, set below; each readable page
    // then takes the next two numbers, one for its page and one for its content stream.
    int next = 4;
    for (int index = 0; index < pageTexts.size(); ++index) {
        // A broken page takes no object number and points at object 999, which is never written.
        // Skipping the numbers keeps 1 up to the highest number without gaps, which the
        // cross-reference loop below relies on: pages one and three of three readable give objects
        // 4 to 7 only.
        if (brokenPages.contains(index + 1)) {
            kids << QStringLiteral("999 0 R");
            continue;
        }
        const int page = next++;
        const int content = next++;
        kids << QStringLiteral("%1 0 R").arg(page);
        // An empty text gives a stream of length 0; other text goes between the parentheses as it
        // stands, drawn at 12 points near the top left of the page.
        const QByteArray stream = pageTexts.at(index).isEmpty()
            ? QByteArray()
            : "BT /F1 12 Tf 72 720 Td (" + pageTexts.at(index).toLatin1() + ") Tj ET";
        objects[page] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> >> "
                        "/Contents "
            + QByteArray::number(content) + " 0 R >>";
        // /Length is the stream's exact byte count, as the PDF format requires to find endstream.
        objects[content] = "<< /Length " + QByteArray::number(stream.size()) + " >>\nstream\n" + stream + "\nendstream";
    }
    objects[1] = "<< /Type /Catalog /Pages 2 0 R >>";
    // /Count is the number of texts, broken pages included, so the page tree announces pages the
    // parser then cannot load.
    objects[2] = "<< /Type /Pages /Kids [" + kids.join(QLatin1Char(' ')).toLatin1() + "] /Count "
        + QByteArray::number(pageTexts.size()) + " >>";
    objects[3] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";

    QByteArray pdf = "%PDF-1.4\n";
    std::map<int, qsizetype> offsets;
    for (const auto &[number, body] : objects) {
        // Byte offset of the "N 0 obj" line, which the cross-reference entry for N must give.
        offsets[number] = pdf.size();
        pdf += QByteArray::number(number) + " 0 obj\n" + body + "\nendobj\n";
    }
    // One past the highest object number; entry 0 of the table is the format's fixed free entry.
    const int size = objects.rbegin()->first + 1;
    const qsizetype xref = pdf.size();
    // Each entry is exactly 20 bytes: a 10-digit offset, a 5-digit generation, the n marker, and a
    // space and newline to end it.
    pdf += "xref\n0 " + QByteArray::number(size) + "\n0000000000 65535 f \n";
    for (int number = 1; number < size; ++number)
        pdf += QByteArray::number(offsets[number]).rightJustified(10, '0') + " 00000 n \n";
    // startxref holds the byte offset of the xref keyword, where a parser begins reading the
    // table.
    pdf += "trailer\n<< /Size " + QByteArray::number(size) + " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref)
        + "\n%%EOF\n";
    return pdf;
}

// A missing fixture ends the whole run through qFatal instead of giving empty bytes to a test.
QByteArray fixtureBytes(const QString &name)
{
    QFile file(TestSupport::dataPath(QStringLiteral("docs/") + name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// The fixed start of the error text when no page could be read at all: a 0/0 summary line and the
// start of the parser detail line, whose remainder varies.
const QString NoPages = QStringLiteral("PDF extraction summary: 0/0 page(s) succeeded, 0 failed.\nParser detail: ");
} // namespace

class TestPdfReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row names a fixture, phrases its text must contain, and the expected start of its error
    // entry; an empty entry means the read must succeed.
    void corpus_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("inText");
        QTest::addColumn<QString>("errorEntry");

        QTest::newRow("cid truetype fonts")
            << QStringLiteral("diagnostic_tools_cid_truetype.pdf")
            << QStringList { QStringLiteral("DIAGNOSTIC TOOLS AND SOFTWARE") } << QString();
        QTest::newRow("type 3 fonts") << QStringLiteral("ideology_as_ritual_type3_fonts.pdf")
                                      << QStringList { QStringLiteral("Ideology as ritual"),
                                             QStringLiteral("Avram Lyon"), QStringLiteral("Václav") }
                                      << QString();
        QTest::newRow("two pages, accents")
            << QStringLiteral("proces_verbal_french.pdf")
            << QStringList { QStringLiteral("COMITÉ DE DÉMOLITION"), QStringLiteral("PROCÈS-VERBAL") } << QString();
        QTest::newRow("corrupted stream recovered")
            << QStringLiteral("zen_of_python_corrupted_stream.pdf")
            << QStringList { QStringLiteral("Beautiful is better than ugly.") } << QString();
        // Protection stops these documents as a whole, so the entry is the only report and no
        // phrases are checked.
        QTest::newRow("extraction forbidden") << QStringLiteral("sleep_study_copy_not_allowed.pdf") << QStringList()
                                              << QStringLiteral("PdfTextExtractionNotAllowed: ");
        QTest::newRow("user password") << QStringLiteral("libreoffice_user_password.pdf") << QStringList()
                                       << QStringLiteral("PdfPasswordRequired: ");
    }

    void corpus()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, inText);
        QFETCH(QString, errorEntry);
        const DocumentContent content = get_content(TestSupport::dataPath(QStringLiteral("docs/") + file));
        if (errorEntry.isEmpty()) {
            QCOMPARE(content.error, QString());
        } else {
            // A document that fails as a whole: one entry after the fixed lines, and no text at all.
            QVERIFY2(content.error.startsWith(NoPages), qPrintable(content.error));
            QVERIFY2(content.error.split(QLatin1Char('\n')).at(3).startsWith(errorEntry), qPrintable(content.error));
            QCOMPARE(content.text, QString());
        }
        for (const QString &words : inText)
            QVERIFY2(content.text.contains(words), qPrintable(words));
    }

    // The extension is upper case and the middle page has no text. Splitting on any whitespace
    // makes only the words and their order count, not how pages are separated.
    void pagesInOrder()
    {
        QTemporaryDir dir;
        const QString path = TestSupport::writeFile(dir.path(), QStringLiteral("Pages.PDF"),
            makePdf({ QStringLiteral("alpha words"), QString(), QStringLiteral("omega words") }));
        const DocumentContent content = get_content(path);
        QCOMPARE(content.error, QString());
        const QStringList words = content.text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        QCOMPARE(words,
            (QStringList {
                QStringLiteral("alpha"), QStringLiteral("words"), QStringLiteral("omega"), QStringLiteral("words") }));
    }

    // Progress comes after each page; a cancel between pages ends the reading there.
    void progressAndCancel_data()
    {
        // cancelAfter is the page after whose progress report cancel is set: 0 never matches,
        // since pages count from 1, and -1 sets cancel before reading starts.
        QTest::addColumn<int>("cancelAfter");
        QTest::addColumn<QList<int>>("progress");
        QTest::newRow("read through") << 0 << QList<int> { 1, 2, 3 };
        QTest::newRow("cancelled after page 1") << 1 << QList<int> { 1 };
        QTest::newRow("cancelled before reading") << -1 << QList<int> {};
    }

    void progressAndCancel()
    {
        QFETCH(int, cancelAfter);
        QFETCH(QList<int>, progress);
        QTemporaryDir dir;
        const QString path = TestSupport::writeFile(dir.path(), QStringLiteral("three.pdf"),
            makePdf({ QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three") }));
        // True only for the -1 row, so that reading ends before any page and no progress is
        // reported.
        std::atomic<bool> cancel = cancelAfter < 0;
        QList<int> done;
        DocumentReadControl control;
        control.cancel = &cancel;
        // Called after each page with its 1-based number; setting cancel here stops the reader
        // before the next page, so the cancelled row records only page 1.
        control.progress = [&](int page, int total) {
            QCOMPARE(total, 3);
            done << page;
            if (page == cancelAfter)
                cancel = true;
        };
        const DocumentContent content = get_content(path, TextLimits::MaxCharacters, control);
        QCOMPARE(done, progress);
        // Rows 1 and -1 are both cancelled; a cancelled read keeps none of the pages already read
        // and reports a fixed exception text instead.
        QCOMPARE(content.cancelled, cancelAfter != 0);
        if (content.cancelled) {
            QCOMPARE(content.text, QString());
            QCOMPARE(content.error, QStringLiteral("Exception: the reading was cancelled"));
        } else {
            QCOMPARE(content.error, QString());
            QCOMPARE(content.text.simplified(), QStringLiteral("one two three"));
        }
    }

    // Pages that draw nothing are no failure: the text holds at most whitespace, and no error is
    // set.
    void pagesWithoutTextGiveEmptyText()
    {
        QTemporaryDir dir;
        const DocumentContent content = get_content(
            TestSupport::writeFile(dir.path(), QStringLiteral("scan.pdf"), makePdf({ QString(), QString() })));
        QCOMPARE(content.error, QString());
        QCOMPARE(content.text.trimmed(), QString());
    }

    void unreadablePagesAreReported_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<QList<int>>("broken");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<int>("omitted");

        // Page 2 of three missing gives one entry and no omission line.
        QTest::newRow("one of three") << 3 << QList<int> { 2 }
                                      << QStringLiteral("PDF extraction summary: 2/3 page(s) succeeded, 1 failed.")
                                      << 0;
        // Pages 5 to 16 missing: 12 failures, of which the first 10 get entries and 12 - 10 = 2
        // are counted as omitted.
        QList<int> twelve;
        for (int page = 5; page <= 16; ++page)
            twelve << page;
        QTest::newRow("twelve of twenty")
            << 20 << twelve << QStringLiteral("PDF extraction summary: 8/20 page(s) succeeded, 12 failed.") << 2;
    }

    void unreadablePagesAreReported()
    {
        QFETCH(int, pages);
        QFETCH(QList<int>, broken);
        QFETCH(QString, summary);
        QFETCH(int, omitted);
        QStringList texts;
        for (int page = 1; page <= pages; ++page)
            texts << QStringLiteral("page%1").arg(page);
        QTemporaryDir dir;
        const DocumentContent content
            = get_content(TestSupport::writeFile(dir.path(), QStringLiteral("broken.pdf"), makePdf(texts, broken)));

        // The pages that could be read still give their text.
        for (int page = 1; page <= pages; ++page)
            QCOMPARE(content.text.contains(QStringLiteral("page%1\n").arg(page)), !broken.contains(page));
        const QStringList lines = content.error.split(QLatin1Char('\n'));
        QCOMPARE(lines.at(0), summary);
        QVERIFY(lines.at(1).startsWith(QStringLiteral("Parser detail: ")));
        QCOMPARE(lines.at(2), QString());
        const QStringList entries = lines.filter(QRegularExpression(QStringLiteral("^\\[page \\d+\\] ")));
        // At most 10 entries, whatever the number of failed pages.
        QCOMPARE(entries.size(), qMin<qsizetype>(broken.size(), 10));
        // The parser numbers the pages it could find first, so an entry names a page by its place in the
        // parser's page list; the entries still come in page order, one page each.
        int previous = 0;
        for (const QString &entry : entries) {
            const QRegularExpressionMatch match
                = QRegularExpression(QStringLiteral("^\\[page (\\d+)\\] PdfPageError: ")).match(entry);
            QVERIFY2(match.hasMatch(), qPrintable(entry));
            QVERIFY(match.captured(1).toInt() > previous);
            previous = match.captured(1).toInt();
        }
        // Checked both ways: when omitted is 0, the last line must not start with the omission
        // message.
        QCOMPARE(lines.last().startsWith(QStringLiteral("... %1 additional page-level error(s) omitted.").arg(omitted)),
            omitted > 0);
    }

    void brokenFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("errorEntry");

        // Cutting the French fixture in half loses its page tree, cutting the other loses its
        // trailer; the last two rows are not PDF at all but are still written under a .pdf name.
        const QByteArray french = fixtureBytes(QStringLiteral("proces_verbal_french.pdf"));
        const QByteArray zen = fixtureBytes(QStringLiteral("zen_of_python_corrupted_stream.pdf"));
        QTest::newRow("first half, page tree lost") << french.left(french.size() / 2) << QStringLiteral("PdfNoPages: ");
        QTest::newRow("first half, no trailer") << zen.left(zen.size() / 2) << QStringLiteral("PdfSyntaxError: ");
        QTest::newRow("not a pdf") << QByteArray("{\\rtf1 not a PDF}") << QStringLiteral("PdfSyntaxError: ");
        QTest::newRow("empty file") << QByteArray() << QStringLiteral("PdfSyntaxError: ");
    }

    void brokenFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, errorEntry);
        QTemporaryDir dir;
        // The .pdf name sends every row to the PDF reader, whatever the bytes hold.
        const DocumentContent content = get_content(TestSupport::writeFile(dir.path(), QStringLiteral("x.pdf"), bytes));
        QCOMPARE(content.text, QString());
        QVERIFY2(content.error.startsWith(NoPages), qPrintable(content.error));
        const QStringList lines = content.error.split(QLatin1Char('\n'));
        QVERIFY2(lines.at(3).startsWith(errorEntry), qPrintable(content.error));
        QVERIFY2(lines.at(4).startsWith(QStringLiteral("  at ")), qPrintable(content.error));
    }

    // A path that does not exist and a folder with a .pdf name both fail before any parsing, with
    // an "Exception: " text rather than the NoPages form.
    void unopenableFiles()
    {
        QTemporaryDir dir;
        const DocumentContent missing = get_content(dir.filePath(QStringLiteral("missing.pdf")));
        QCOMPARE(missing.text, QString());
        QVERIFY2(missing.error.startsWith(QStringLiteral("Exception: ")), qPrintable(missing.error));
        QDir(dir.path()).mkdir(QStringLiteral("folder.pdf"));
        const DocumentContent folder = get_content(dir.filePath(QStringLiteral("folder.pdf")));
        QVERIFY2(folder.error.startsWith(QStringLiteral("Exception: ")), qPrintable(folder.error));
    }
};

// Runs the tests with a non-GUI application object; the moc include supplies the meta-object code
// for the Q_OBJECT class defined in this .cpp file.
QTEST_GUILESS_MAIN(TestPdfReader)
#include "test_pdfreader.moc"
