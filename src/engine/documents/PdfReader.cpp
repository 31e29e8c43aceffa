#include "documents/PdfReader.h"

#include "documents/PdfExtractionReport.h"
#include "documents/RegularFile.h"

#include <ErrorCodes.h>
#include <GlobalParams.h>
#include <PDFDoc.h>
#include <Stream.h>
#include <TextOutputDev.h>

#include <QRegularExpression>

#include <mutex>

namespace tallymere
{

namespace
{

// The parser's own messages while one document is read on this thread; they
// become the trace of an entry when something fails.
thread_local QStringList *parserMessages = nullptr;
constexpr qsizetype KeptParserMessages = 5;

void collectParserMessage(ErrorCategory, Goffset position, const char *message)
{
    if (!parserMessages)
        return;
    if (parserMessages->size() >= KeptParserMessages)
        parserMessages->removeFirst();
    QString line = position >= 0 ? QStringLiteral("Error (%1): ").arg(position) : QStringLiteral("Error: ");
    // The parser writes a line feed inside a message as "<0a>".
    line += QString::fromLatin1(message).replace(QStringLiteral("<0a>"), QStringLiteral(" "));
    parserMessages->append(line.simplified());
}

class ParserMessageScope
{
public:
    ParserMessageScope()
    {
        // The parser's settings and its message hook are set once for the
        // whole process, and kept to its end.
        static std::once_flag installed;
        std::call_once(installed, [] { static const GlobalParamsIniter parser(collectParserMessage); });
        parserMessages = &m_messages;
    }
    void clear() { m_messages.clear(); }
    ~ParserMessageScope() { parserMessages = nullptr; }
    ParserMessageScope(const ParserMessageScope &) = delete;
    ParserMessageScope &operator=(const ParserMessageScope &) = delete;

    // "  at <where>" and the last messages of the parser, one per line.
    QString trace(const QString &where) const
    {
        QString text = QStringLiteral("  at ") + where;
        for (const QString &message : m_messages)
            text += QStringLiteral("\n  parser: ") + message;
        return text;
    }

private:
    QStringList m_messages;
};

// The most pages the file can hold: every page is an object of its own, and
// every object of the file is either written out ("N G obj") or packed in an
// object stream, which says how many it packs. Counting each "obj" keyword
// (the "endobj" ones too) and every count of a packed stream gives a bound that
// no real page tree reaches, while a page tree that claims millions of pages in
// a small file is cut down to the file's size.
// The object streams are only looked into when the plain count falls short of the claim.
qsizetype objectBound(const QByteArray &bytes, qsizetype claimedPages)
{
    const QByteArrayView view(bytes);
    qsizetype bound = 0;
    for (qsizetype at = view.indexOf("obj"); at >= 0; at = view.indexOf("obj", at + 3))
        ++bound;
    if (bound >= claimedPages)
        return bound;
    static const QRegularExpression packed(QStringLiteral("/Type\\s*/ObjStm\\b[^>]*?/N\\s+(\\d{1,9})"));
    static const QRegularExpression packedCountFirst(QStringLiteral("/N\\s+(\\d{1,9})\\b[^>]*?/Type\\s*/ObjStm\\b"));
    const QString latin1 = QString::fromLatin1(bytes);
    for (const QRegularExpression *expression : { &packed, &packedCountFirst }) {
        for (auto it = expression->globalMatch(latin1); it.hasNext();)
            bound += it.next().captured(1).toLongLong();
    }
    return bound;
}

// The largest object count a cross-reference section claims ("/Size N" in a
// trailer or a cross-reference stream's dictionary, both written out plainly).
qint64 largestClaimedSize(const QByteArray &bytes)
{
    const QByteArrayView view(bytes);
    qint64 largest = 0;
    for (qsizetype at = view.indexOf("/Size"); at >= 0; at = view.indexOf("/Size", at + 5)) {
        qsizetype digit = at + 5;
        while (digit < view.size() && (view.at(digit) == ' ' || view.at(digit) == '\n' || view.at(digit) == '\r'))
            ++digit;
        qint64 value = 0;
        while (digit < view.size() && view.at(digit) >= '0' && view.at(digit) <= '9' && value < (qint64(1) << 40))
            value = value * 10 + (view.at(digit++) - '0');
        largest = qMax(largest, value);
    }
    return largest;
}

// Even packed in a compressed object stream an object takes more than a
// thousandth of a byte, so a claim beyond this is a lie the parser would
// believe, setting aside memory and time for every claimed object.
constexpr qint64 MaxObjectsPerByte = 1024;

DocumentContent documentFailure(const QString &kind, const QString &message, const QString &trace)
{
    PdfExtractionReport report;
    report.addEntry(PdfExtractionReport::documentEntry(kind, message, trace));
    return { QString(), report.errorText() };
}

// The message of a reading that ran past the document's time.
QString tooLong(const PdfWorkBudget &budget, int pageNumber)
{
    return QStringLiteral("the PDF is too complex: reading it took more than %1 seconds of processor time (the "
                          "reading stopped on page %2); it was not read")
        .arg(QString::number(double(budget.timePerDocument().count()) / 1000), QString::number(pageNumber));
}

} // namespace

DocumentContent readPdf(const QString &path, qsizetype maxCharacters)
{
    PdfWorkBudget budget;
    return readPdf(path, maxCharacters, budget);
}

DocumentContent readPdf(
    const QString &path, qsizetype maxCharacters, PdfWorkBudget &budget, const DocumentReadControl &control)
{
    const DocumentContent cancelled { QString(), QStringLiteral("Exception: the reading was cancelled"), true };
    budget.setCancelFlag(control.cancel);
    budget.startDocument();
    const Result<QByteArray> read = RegularFile::read(path, MaxPdfBytes,
        QStringLiteral("the PDF is larger than %1 MiB, the most a PDF may be; split it into smaller files")
            .arg(MaxPdfBytes / (1024 * 1024)));
    if (!read)
        return { QString(), QStringLiteral("Exception: ") + read.error() };
    const QByteArray &bytes = *read;

    ParserMessageScope messages;
    const qint64 claimedObjects = largestClaimedSize(bytes);
    if (claimedObjects > MaxObjectsPerByte * (bytes.size() + 1))
        return documentFailure(QStringLiteral("PdfSyntaxError"),
            QStringLiteral("the cross-reference table claims %1 objects, more than a file of %2 bytes can hold")
                .arg(QString::number(claimedObjects), QString::number(bytes.size())),
            messages.trace(QStringLiteral("opening the document")));
    // The document reads the bytes in place; it is destroyed before them.
    PDFDoc document(new MemStream(bytes.constData(), 0, bytes.size(), Object(objNull)));
    // A locked document must not be asked anything else: the parser has no catalogue for it yet.
    if (!document.isOk() && document.getErrorCode() == errEncrypted)
        return documentFailure(QStringLiteral("PdfPasswordRequired"),
            QStringLiteral("the PDF is encrypted and opens only with its password"),
            messages.trace(QStringLiteral("opening the document")));
    if (!document.isOk())
        return documentFailure(QStringLiteral("PdfSyntaxError"),
            QStringLiteral("the file is not a PDF or is too damaged to be opened"),
            messages.trace(QStringLiteral("opening the document")));
    if (!document.okToCopy())
        return documentFailure(QStringLiteral("PdfTextExtractionNotAllowed"),
            QStringLiteral("the PDF's permissions do not allow its text to be extracted"),
            messages.trace(QStringLiteral("checking the document's permissions")));
    const int claimedPages = document.getNumPages();
    const int pageCount = int(qMin<qsizetype>(claimedPages, objectBound(bytes, claimedPages)));
    if (pageCount <= 0)
        return documentFailure(QStringLiteral("PdfNoPages"),
            QStringLiteral("no page could be found; the page tree is missing or damaged"),
            messages.trace(QStringLiteral("reading the page tree")));
    if (pageCount > budget.pagesPerDocument())
        return documentFailure(QStringLiteral("PdfTooManyPages"),
            QStringLiteral("the PDF has %1 pages, more than the %2 a PDF may have; it was not read (split it into "
                           "smaller files)")
                .arg(QString::number(claimedPages), QString::number(budget.pagesPerDocument())),
            messages.trace(QStringLiteral("reading the page tree")));

    QString text;
    PdfExtractionReport report;
    int unreadableInARow = 0;
    for (int index = 0; index < pageCount; ++index) {
        if (control.cancelled())
            return cancelled;
        messages.clear();
        const QString where = QStringLiteral("page %1 of %2").arg(index + 1).arg(pageCount);
        budget.startPage();
        // Finding a page walks the page tree, whose cost the parser does not
        // count in operations; the document's time bounds it.
        const Page *page = document.getPage(index + 1);
        const PdfWorkBudget::Stop found = budget.stop();
        if (found == PdfWorkBudget::Stop::Cancelled)
            return cancelled;
        if (found == PdfWorkBudget::Stop::DocumentTime)
            return documentFailure(QStringLiteral("PdfTooComplex"), tooLong(budget, index + 1), messages.trace(where));
        if (!page) {
            report.addPage(false);
            report.addEntry(PdfExtractionReport::pageEntry(index + 1, QStringLiteral("PdfPageError"),
                QStringLiteral("the page object could not be read"), messages.trace(where)));
            if (++unreadableInARow == MaxUnreadablePagesInARow && index + 1 < pageCount) {
                report.setClosingEntry(PdfExtractionReport::documentEntry(QStringLiteral("PdfPageTreeError"),
                    QStringLiteral("the reading stopped after %1 unreadable pages in a row; the %2 pages left "
                                   "of the %3 the page tree claims were not read")
                        .arg(QString::number(MaxUnreadablePagesInARow), QString::number(pageCount - index - 1),
                            QString::number(claimedPages)),
                    messages.trace(where)));
                break;
            }
            continue;
        }
        unreadableInARow = 0;
        // The page is interpreted once, under the budget, which the parser
        // asks between operations, and laid out as it stands on the page,
        // text in figures included. The document is read on this thread
        // alone, so the parser works on its own cross-reference table rather
        // than on a copy for each page, whose cost would grow with the
        // objects of the file.
        TextOutputDev layout(nullptr, false, 0, false, false);
        document.displayPageSlice(&layout, index + 1, 72, 72, 0, false, true, false, -1, -1, -1, -1,
            &PdfWorkBudget::shouldAbort, &budget, nullptr, nullptr, false);
        const PdfWorkBudget::Stop stop = budget.stop();
        if (stop == PdfWorkBudget::Stop::Cancelled)
            return cancelled;
        if (stop == PdfWorkBudget::Stop::DocumentLimit)
            return documentFailure(QStringLiteral("PdfTooComplex"),
                QStringLiteral("the PDF is too complex: its pages run more than %1 drawing operations in all "
                               "(the reading stopped on page %2); it was not read")
                    .arg(QString::number(budget.operationsPerDocument()), QString::number(index + 1)),
                messages.trace(where));
        if (stop == PdfWorkBudget::Stop::DocumentTime)
            return documentFailure(QStringLiteral("PdfTooComplex"), tooLong(budget, index + 1), messages.trace(where));
        report.addPage(stop == PdfWorkBudget::Stop::None);
        if (stop == PdfWorkBudget::Stop::PageLimit) {
            report.addEntry(PdfExtractionReport::pageEntry(index + 1, QStringLiteral("PdfTooComplex"),
                QStringLiteral("the page is too complex: it runs more than %1 drawing operations (forms drawn "
                               "within forms, or drawing repeated without end); it was not read")
                    .arg(budget.operationsPerPage()),
                messages.trace(where)));
        } else if (stop == PdfWorkBudget::Stop::PageTime) {
            report.addEntry(PdfExtractionReport::pageEntry(index + 1, QStringLiteral("PdfTooComplex"),
                QStringLiteral("the page is too complex: interpreting it took more than %1 seconds of processor "
                               "time, after %2 drawing operations (forms drawn within forms, or drawing repeated "
                               "without end); it was not read")
                    .arg(QString::number(double(budget.timePerPage().count()) / 1000),
                        QString::number(budget.pageOperations())),
                messages.trace(where)));
        } else {
            const PDFRectangle *box = page->getCropBox();
            const std::unique_ptr<GooString> pageText(layout.getText(box->x1, box->y1, box->x2, box->y2));
            text += QString::fromUtf8(pageText->c_str());
            if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
                text += QLatin1Char('\n');
            if (text.size() > maxCharacters)
                return { QString(), QStringLiteral("Exception: ") + TextLimits::tooManyCharacters(maxCharacters) };
        }
        if (control.progress)
            control.progress(index + 1, pageCount);
    }
    return { text, report.errorText() };
}

} // namespace tallymere
