/*
 * Checks how PdfExtractionReport formats page and document entries and builds its error text from
 * them. The text is a summary of pages succeeded out of pages reached, a parser line, an empty
 * line, the first ten entries, and a line counting any entries left out. Pages are recorded with
 * addPage and errors with addEntry. When no entry is added, the error text stays empty however
 * many pages succeed.
 */
#include "documents/PdfExtractionReport.h"

#include <QTest>

using namespace tallymere;

class TestPdfExtractionReport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void entries()
    {
        // A page entry is the page number in brackets, the kind, a colon and the message, with the
        // trace on the following line.
        QCOMPARE(PdfExtractionReport::pageEntry(
                     7, QStringLiteral("Kind"), QStringLiteral("message"), QStringLiteral("  trace")),
            QStringLiteral("[page 7] Kind: message\n  trace"));
        // A document entry has the same form without the page prefix.
        QCOMPARE(PdfExtractionReport::documentEntry(
                     QStringLiteral("Kind"), QStringLiteral("message"), QStringLiteral("  trace")),
            QStringLiteral("Kind: message\n  trace"));
    }

    void noEntriesNoError()
    {
        PdfExtractionReport report;
        QCOMPARE(report.errorText(), QString());
        // Twenty successful pages with no entry still give an empty text: the summary appears only
        // once an entry exists.
        for (int page = 0; page < 20; ++page)
            report.addPage(true);
        QCOMPARE(report.errorText(), QString());
    }

    void shape_data()
    {
        QTest::addColumn<int>("succeeded");
        QTest::addColumn<int>("reached");
        QTest::addColumn<int>("entryCount");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("omitted");

        // The columns are pages succeeded, pages reached, entries added, the expected summary,
        // then entries shown and omitted; here 12 entries give 10 shown and 2 omitted.
        QTest::newRow("12 of 20 fail") << 8 << 20 << 12
                                       << QStringLiteral("PDF extraction summary: 8/20 page(s) succeeded, 12 failed.")
                                       << 10 << 2;
        QTest::newRow("exactly 10 fail") << 0 << 10 << 10
                                         << QStringLiteral("PDF extraction summary: 0/10 page(s) succeeded, 10 failed.")
                                         << 10 << 0;
        QTest::newRow("11 fail") << 89 << 100 << 11
                                 << QStringLiteral("PDF extraction summary: 89/100 page(s) succeeded, 11 failed.") << 10
                                 << 1;
        QTest::newRow("thousands fail") << 5 << 5005 << 5000
                                        << QStringLiteral(
                                               "PDF extraction summary: 5/5005 page(s) succeeded, 5000 failed.")
                                        << 10 << 4990;
        QTest::newRow("one fails") << 2 << 3 << 1
                                   << QStringLiteral("PDF extraction summary: 2/3 page(s) succeeded, 1 failed.") << 1
                                   << 0;
        // The summary says 0 failed even though the document entry is shown, so the failed count
        // comes from the pages recorded, not from the entries.
        QTest::newRow("document fails before any page")
            << 0 << 0 << 1 << QStringLiteral("PDF extraction summary: 0/0 page(s) succeeded, 0 failed.") << 1 << 0;
    }

    void shape()
    {
        QFETCH(int, succeeded);
        QFETCH(int, reached);
        QFETCH(int, entryCount);
        QFETCH(QString, summary);
        QFETCH(int, shown);
        QFETCH(int, omitted);

        PdfExtractionReport report;
        QStringList entries;
        for (int entry = 1; entry <= entryCount; ++entry) {
            entries << PdfExtractionReport::pageEntry(entry, QStringLiteral("PdfPageError"), QStringLiteral("bad page"),
                QStringLiteral("  at page %1").arg(entry));
            report.addEntry(entries.last());
        }
        // The first `succeeded` pages are recorded as successes and every later page as a failure.
        for (int page = 1; page <= reached; ++page)
            report.addPage(page <= succeeded);
        const QStringList lines = report.errorText().split(QLatin1Char('\n'));
        // Summary, parser line, empty line, two lines per shown entry, and the omission line when any were left out.
        QCOMPARE(lines.size(), 3 + 2 * shown + (omitted > 0 ? 1 : 0));
        QCOMPARE(lines.at(0), summary);
        QVERIFY(lines.at(1).startsWith(QStringLiteral("Parser detail: ")));
        QVERIFY(lines.at(1).contains(QStringLiteral("finalising one or more pages")));
        QCOMPARE(lines.at(2), QString());
        // Each entry takes two lines, so the 2 × shown lines after the header must equal the first
        // `shown` entries, in order.
        QCOMPARE(lines.mid(3, 2 * shown).join(QLatin1Char('\n')), entries.mid(0, shown).join(QLatin1Char('\n')));
        if (omitted > 0) {
            // When entries are left out, the final line gives their count and points to optical
            // character recognition and PDF/A.
            const QString last = lines.last();
            QVERIFY2(last.startsWith(QStringLiteral("... %1 additional page-level error(s) omitted. ").arg(omitted)),
                qPrintable(last));
            QVERIFY(last.contains(QStringLiteral("optical character recognition")));
            QVERIFY(last.contains(QStringLiteral("PDF/A")));
        }
    }
};

QTEST_GUILESS_MAIN(TestPdfExtractionReport)
#include "test_pdfextractionreport.moc"
