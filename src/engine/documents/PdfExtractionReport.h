#pragma once

#include <QString>
#include <QStringList>

// The error text of a PDF reading, built from the entries recorded while the
// pages were read. Kept apart from the reading so that its shape can be
// checked without a PDF that fails in a given way.
class PdfExtractionReport
{
public:
    // How many entries the error text shows before it tells how many it left out.
    static constexpr int ShownEntries = 10;

    // "[page N] Kind: message" and the trace on the next line.
    static QString pageEntry(int pageNumber, const QString &kind, const QString &message, const QString &trace);
    // "Kind: message" and the trace on the next line, for a failure of the document as a whole.
    static QString documentEntry(const QString &kind, const QString &message, const QString &trace);

    // Empty when nothing was recorded; otherwise the summary line, the parser
    // line, an empty line, the first entries and, when some were left out, a
    // line that counts them.
    static QString errorText(int pagesSucceeded, int pagesReached, const QStringList &entries);
};
