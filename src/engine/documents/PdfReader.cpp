#include "documents/PdfReader.h"

#include "documents/PdfExtractionReport.h"

#include <poppler-qt6.h>

#include <QFile>
#include <QFileInfo>

#include <mutex>

namespace tallymere
{

namespace
{

// The parser's own messages while one document is read on this thread; they
// become the trace of an entry when something fails.
thread_local QStringList *parserMessages = nullptr;
constexpr qsizetype KeptParserMessages = 5;

void collectParserMessage(const QString &message, const QVariant &)
{
    if (!parserMessages)
        return;
    if (parserMessages->size() >= KeptParserMessages)
        parserMessages->removeFirst();
    // The parser writes a line feed inside a message as "<0a>".
    parserMessages->append(QString(message).replace(QStringLiteral("<0a>"), QStringLiteral(" ")).simplified());
}

class ParserMessageScope
{
public:
    ParserMessageScope()
    {
        static std::once_flag installed;
        std::call_once(installed, [] { Poppler::setDebugErrorFunction(collectParserMessage, QVariant()); });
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

DocumentContent documentFailure(const QString &kind, const QString &message, const QString &trace)
{
    PdfExtractionReport report;
    report.addEntry(PdfExtractionReport::documentEntry(kind, message, trace));
    return { QString(), report.errorText() };
}

} // namespace

DocumentContent readPdf(const QString &path)
{
    if (QFileInfo(path).isDir())
        return { QString(), QStringLiteral("Exception: %1 is a folder, not a file").arg(path) };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return { QString(), QStringLiteral("Exception: ") + file.errorString() };
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return { QString(), QStringLiteral("Exception: ") + file.errorString() };
    file.close();

    ParserMessageScope messages;
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(bytes);
    if (!document)
        return documentFailure(QStringLiteral("PdfSyntaxError"),
            QStringLiteral("the file is not a PDF or is too damaged to be opened"),
            messages.trace(QStringLiteral("opening the document")));
    // A locked document must not be asked anything else: the parser has no catalogue for it yet.
    if (document->isLocked())
        return documentFailure(QStringLiteral("PdfPasswordRequired"),
            QStringLiteral("the PDF is encrypted and opens only with its password"),
            messages.trace(QStringLiteral("opening the document")));
    if (!document->okToCopy())
        return documentFailure(QStringLiteral("PdfTextExtractionNotAllowed"),
            QStringLiteral("the PDF's permissions do not allow its text to be extracted"),
            messages.trace(QStringLiteral("checking the document's permissions")));
    const int pageCount = document->numPages();
    if (pageCount <= 0)
        return documentFailure(QStringLiteral("PdfNoPages"),
            QStringLiteral("no page could be found; the page tree is missing or damaged"),
            messages.trace(QStringLiteral("reading the page tree")));

    QString text;
    PdfExtractionReport report;
    for (int index = 0; index < pageCount; ++index) {
        messages.clear();
        const std::unique_ptr<Poppler::Page> page = document->page(index);
        report.addPage(page != nullptr);
        if (!page) {
            report.addEntry(PdfExtractionReport::pageEntry(index + 1, QStringLiteral("PdfPageError"),
                QStringLiteral("the page object could not be read"),
                messages.trace(QStringLiteral("page %1 of %2").arg(index + 1).arg(pageCount))));
            continue;
        }
        // Physical layout keeps the page's columns and lines as they stand, including text in figures.
        text += page->text(QRectF(), Poppler::Page::PhysicalLayout);
        if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
            text += QLatin1Char('\n');
    }
    return { text, report.errorText() };
}

} // namespace tallymere
