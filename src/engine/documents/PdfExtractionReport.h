#pragma once

#include <QString>
#include <QStringList>

namespace tallymere
{

// The error text of a PDF reading, gathered while the pages are read. Kept
// apart from the reading so that its shape can be checked without a PDF that
// fails in a given way. Only the entries it shows are kept, so that a document
// with a great many failing pages cannot make it grow without bound.
class PdfExtractionReport
{
public:
    // How many entries the error text shows before it tells how many it left out.
    static constexpr int ShownEntries = 10;

    // "[page N] Kind: message" and the trace on the next line.
    static QString pageEntry(int pageNumber, const QString &kind, const QString &message, const QString &trace);
    // "Kind: message" and the trace on the next line, for a failure of the document as a whole.
    static QString documentEntry(const QString &kind, const QString &message, const QString &trace);

    void addEntry(const QString &entry);
    // An entry that tells why the reading ended early: shown last, after the
    // line of omitted entries, so that it is never left out.
    void setClosingEntry(const QString &entry) { m_closingEntry = entry; }
    // Counts a page reached, and whether its text could be read.
    void addPage(bool succeeded);

    // Empty when no entry was recorded; otherwise the summary line, the parser
    // line, an empty line, the first entries and, when some were left out, a
    // line that counts them.
    QString errorText() const;

private:
    QStringList m_shownEntries;
    QString m_closingEntry;
    qsizetype m_entryCount = 0;
    int m_pagesReached = 0;
    int m_pagesSucceeded = 0;
};

} // namespace tallymere
