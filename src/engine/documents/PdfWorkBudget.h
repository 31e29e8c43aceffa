#pragma once

#include <QtGlobal>

#include <atomic>
#include <chrono>

namespace tallymere
{

// The work a PDF reading may do. Its pages are counted, and so are the
// content-stream operations as the parser interprets them, the operations of
// every form a page draws included, however deeply the forms nest and however
// often they are drawn. A few kilobytes of forms that draw each other can make
// one page run millions of operations; the budget ends such a page, or the
// whole reading, long before. An operation's cost grows with what it draws (a
// form and its resources are read again each time the form is drawn), so a
// page and the whole reading also have a processor time allowance, looked at
// every TimeCheckEvery operations and whenever the reading asks why it must
// stop. The budget also carries the caller's cancel flag, checked with every
// operation.
class PdfWorkBudget
{
public:
    // A page of dense text runs a few thousand operations; a detailed drawing tens of thousands.
    static constexpr qint64 DefaultOperationsPerPage = 50'000;
    static constexpr qint64 DefaultOperationsPerDocument = 5'000'000;
    // A page of text takes a few milliseconds of processor time to interpret.
    static constexpr std::chrono::milliseconds DefaultTimePerPage { 5000 };
    // A book of a thousand pages is read in seconds.
    static constexpr std::chrono::milliseconds DefaultTimePerDocument { 60'000 };
    // Far more pages than any book has.
    static constexpr int DefaultPagesPerDocument = 10'000;
    static constexpr qint64 TimeCheckEvery = 64;

    enum class Stop { None, PageLimit, PageTime, DocumentLimit, DocumentTime, Cancelled };

    explicit PdfWorkBudget(qint64 operationsPerPage = DefaultOperationsPerPage,
        qint64 operationsPerDocument = DefaultOperationsPerDocument,
        std::chrono::milliseconds timePerPage = DefaultTimePerPage,
        std::chrono::milliseconds timePerDocument = DefaultTimePerDocument,
        int pagesPerDocument = DefaultPagesPerDocument);

    // The caller's cancel flag, looked at with every operation counted.
    void setCancelFlag(const std::atomic<bool> *cancel) { m_cancel = cancel; }

    // Starts the clock of the whole reading.
    void startDocument();
    // Starts counting a new page's operations and time.
    void startPage();
    // Counts one operation; false once the reading must stop (see stop()).
    bool spend();
    // Why the reading must stop, checked again for the cancel flag and the document's time.
    Stop stop();

    qint64 operationsPerPage() const { return m_operationsPerPage; }
    qint64 operationsPerDocument() const { return m_operationsPerDocument; }
    std::chrono::milliseconds timePerPage() const { return m_timePerPage; }
    std::chrono::milliseconds timePerDocument() const { return m_timePerDocument; }
    int pagesPerDocument() const { return m_pagesPerDocument; }
    // The operations counted on the current page and in the whole reading.
    qint64 pageOperations() const { return m_pageOperations; }
    qint64 documentOperations() const { return m_documentOperations; }

    // The parser's abort check, given the budget it counts in.
    static bool shouldAbort(void *budget);

private:
    // The processor time of the calling thread.
    static std::chrono::nanoseconds threadTime();
    // Sets the stop for a page or a reading past its time, given the time now.
    void checkTime(std::chrono::nanoseconds now);

    qint64 m_operationsPerPage;
    qint64 m_operationsPerDocument;
    std::chrono::milliseconds m_timePerPage;
    std::chrono::milliseconds m_timePerDocument;
    int m_pagesPerDocument;
    std::chrono::nanoseconds m_documentStart {};
    std::chrono::nanoseconds m_pageStart {};
    const std::atomic<bool> *m_cancel = nullptr;
    qint64 m_pageOperations = 0;
    qint64 m_documentOperations = 0;
    Stop m_stop = Stop::None;
};

} // namespace tallymere
