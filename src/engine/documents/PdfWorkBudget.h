#pragma once

#include <QVariant>
#include <QtGlobal>

#include <atomic>
#include <chrono>

namespace tallymere
{

// The work a PDF reading may do, counted in content-stream operations as the
// parser interprets them, the operations of every form a page draws
// included, however deeply the forms nest and however often they are drawn.
// A few kilobytes of forms that draw each other can make one page run
// millions of operations; the budget ends such a page, or the whole reading,
// long before. An operation's cost grows with what it draws (a form and its
// resources are read again each time the form is drawn), so a page also has a
// processor time allowance, looked at every TimeCheckEvery operations. The
// budget also carries the caller's cancel flag, checked with every operation.
class PdfWorkBudget
{
public:
    // A page of dense text runs a few thousand operations; a detailed drawing tens of thousands.
    static constexpr qint64 DefaultOperationsPerPage = 50'000;
    static constexpr qint64 DefaultOperationsPerDocument = 5'000'000;
    // A page of text takes a few milliseconds of processor time to interpret.
    static constexpr std::chrono::milliseconds DefaultTimePerPage { 5000 };
    static constexpr qint64 TimeCheckEvery = 64;

    enum class Stop { None, PageLimit, PageTime, DocumentLimit, Cancelled };

    explicit PdfWorkBudget(qint64 operationsPerPage = DefaultOperationsPerPage,
        qint64 operationsPerDocument = DefaultOperationsPerDocument,
        std::chrono::milliseconds timePerPage = DefaultTimePerPage);

    // The caller's cancel flag, looked at with every operation counted.
    void setCancelFlag(const std::atomic<bool> *cancel) { m_cancel = cancel; }

    // Starts counting a new page's operations.
    void startPage();
    // Counts one operation; false once the reading must stop (see stop()).
    bool spend();
    // Why the reading must stop, checked again for the cancel flag.
    Stop stop();

    qint64 operationsPerPage() const { return m_operationsPerPage; }
    qint64 operationsPerDocument() const { return m_operationsPerDocument; }
    std::chrono::milliseconds timePerPage() const { return m_timePerPage; }
    // The operations counted on the current page and in the whole reading.
    qint64 pageOperations() const { return m_pageOperations; }
    qint64 documentOperations() const { return m_documentOperations; }

    // The parser's abort check: closure() holds the budget it counts in.
    static bool shouldAbort(const QVariant &closure);
    QVariant closure() { return QVariant::fromValue(static_cast<void *>(this)); }

private:
    // The processor time of the calling thread.
    static std::chrono::nanoseconds threadTime();

    qint64 m_operationsPerPage;
    qint64 m_operationsPerDocument;
    std::chrono::milliseconds m_timePerPage;
    std::chrono::nanoseconds m_pageStart {};
    const std::atomic<bool> *m_cancel = nullptr;
    qint64 m_pageOperations = 0;
    qint64 m_documentOperations = 0;
    Stop m_stop = Stop::None;
};

} // namespace tallymere
