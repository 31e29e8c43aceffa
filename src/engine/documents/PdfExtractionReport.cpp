/*
 * Builds the error text of a PDF reading. pageEntry and documentEntry format a single failure,
 * while addEntry and addPage accumulate entries and page counts as pages are read. errorText
 * assembles everything at the end. Only the first ShownEntries entries are stored, but every entry
 * is counted, so the text can say how many were left out.
 */
#include "documents/PdfExtractionReport.h"

namespace tallymere
{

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

void PdfExtractionReport::addEntry(const QString &entry)
{
    // Entries past the tenth are counted but not kept.
    if (m_shownEntries.size() < ShownEntries)
        m_shownEntries.append(entry);
    ++m_entryCount;
}

void PdfExtractionReport::addPage(bool succeeded)
{
    ++m_pagesReached;
    if (succeeded)
        ++m_pagesSucceeded;
}

QString PdfExtractionReport::errorText() const
{
    // A closing entry alone is enough to produce a text.
    if (m_entryCount == 0 && m_closingEntry.isEmpty())
        return QString();
    QStringList lines;
    // The failed count is derived: with 7 pages reached and 5 succeeded this reads "5/7 page(s)
    // succeeded, 2 failed."
    lines << QStringLiteral("PDF extraction summary: ") + QString::number(m_pagesSucceeded) + QLatin1Char('/')
            + QString::number(m_pagesReached) + QStringLiteral(" page(s) succeeded, ")
            + QString::number(m_pagesReached - m_pagesSucceeded) + QStringLiteral(" failed.");
    lines << QStringLiteral("Parser detail: the PDF parser failed while finalising one or more pages; this usually "
                            "indicates a PDF structure or encoding that this parser version cannot handle.");
    lines << QString();
    lines << m_shownEntries;
    // With 14 entries recorded and 10 shown, this gives 4 omitted.
    const qsizetype omitted = m_entryCount - m_shownEntries.size();
    if (omitted > 0)
        lines << QStringLiteral("... ") + QString::number(omitted)
                + QStringLiteral(" additional page-level error(s) omitted. Check this PDF with another text extractor "
                                 "(for example one with optical character recognition), or save it again as a new "
                                 "PDF or PDF/A and retry.");
    if (!m_closingEntry.isEmpty())
        lines << m_closingEntry;
    return lines.join(QLatin1Char('\n'));
}

} // namespace tallymere
