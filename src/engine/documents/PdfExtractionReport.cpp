#include "documents/PdfExtractionReport.h"

QString PdfExtractionReport::pageEntry(
    int pageNumber, const QString &kind, const QString &message, const QString &trace)
{
    return QStringLiteral("[page ") + QString::number(pageNumber) + QStringLiteral("] ")
        + documentEntry(kind, message, trace);
}

QString PdfExtractionReport::documentEntry(const QString &kind, const QString &message, const QString &trace)
{
    return kind + QStringLiteral(": ") + message + QLatin1Char('\n') + trace;
}

QString PdfExtractionReport::errorText(int pagesSucceeded, int pagesReached, const QStringList &entries)
{
    if (entries.isEmpty())
        return QString();
    QStringList lines;
    lines << QStringLiteral("PDF extraction summary: ") + QString::number(pagesSucceeded) + QLatin1Char('/')
            + QString::number(pagesReached) + QStringLiteral(" page(s) succeeded, ")
            + QString::number(pagesReached - pagesSucceeded) + QStringLiteral(" failed.");
    lines << QStringLiteral("Parser detail: the PDF parser failed while finalising one or more pages; this usually "
                            "indicates a PDF structure or encoding that this parser version cannot handle.");
    lines << QString();
    lines << entries.mid(0, ShownEntries);
    const qsizetype omitted = entries.size() - ShownEntries;
    if (omitted > 0)
        lines << QStringLiteral("... ") + QString::number(omitted)
                + QStringLiteral(" additional page-level error(s) omitted. Check this PDF with another text extractor "
                                 "(for example one with optical character recognition), or save it again as a new "
                                 "PDF or PDF/A and retry.");
    return lines.join(QLatin1Char('\n'));
}
