/*
 * Bounds the work of reading one PDF. The parser calls shouldAbort between drawing operations,
 * which charges one operation to both the page and document counters and periodically compares the
 * thread's processor time with the page and document limits. startDocument must come before the
 * reading and startPage before each page. A recorded stop stays until startPage clears a
 * page-level one, so cancellation and document-level stops persist.
 */
#include "documents/PdfWorkBudget.h"

#include <ctime>

namespace tallymere
{

PdfWorkBudget::PdfWorkBudget(qint64 operationsPerPage, qint64 operationsPerDocument,
    std::chrono::milliseconds timePerPage, std::chrono::milliseconds timePerDocument, int pagesPerDocument)
    : m_operationsPerPage(operationsPerPage)
    , m_operationsPerDocument(operationsPerDocument)
    , m_timePerPage(timePerPage)
    , m_timePerDocument(timePerDocument)
    , m_pagesPerDocument(pagesPerDocument)
{
}

std::chrono::nanoseconds PdfWorkBudget::threadTime()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // Counts only this thread's processor time, so time spent waiting or on other threads is not
    // charged.
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

void PdfWorkBudget::startDocument()
{
    m_documentStart = threadTime();
    // Setting the page start here as well means a time check before the first startPage measures
    // from the document's start.
    m_pageStart = m_documentStart;
}

void PdfWorkBudget::startPage()
{
    m_pageOperations = 0;
    m_pageStart = threadTime();
    // Cancellation and document-level stops are deliberately not cleared here, so a stopped
    // document stays stopped across pages.
    if (m_stop == Stop::PageLimit || m_stop == Stop::PageTime)
        m_stop = Stop::None;
}

void PdfWorkBudget::checkTime(std::chrono::nanoseconds now)
{
    // Document time is checked first, so it wins when both limits are exceeded.
    if (now - m_documentStart > m_timePerDocument)
        m_stop = Stop::DocumentTime;
    else if (now - m_pageStart > m_timePerPage)
        m_stop = Stop::PageTime;
}

bool PdfWorkBudget::spend()
{
    // Once stopped, every further call refuses without counting.
    if (m_stop != Stop::None)
        return false;
    ++m_pageOperations;
    ++m_documentOperations;
    if (m_cancel && m_cancel->load(std::memory_order_relaxed))
        m_stop = Stop::Cancelled;
    else if (m_documentOperations > m_operationsPerDocument)
        m_stop = Stop::DocumentLimit;
    else if (m_pageOperations > m_operationsPerPage)
        m_stop = Stop::PageLimit;
    else if (m_pageOperations % TimeCheckEvery == 0)
        checkTime(threadTime());
    return m_stop == Stop::None;
}

PdfWorkBudget::Stop PdfWorkBudget::stop()
{
    // Lets the caller notice cancellation or document time even when the parser never called
    // spend, such as while it walks the page tree.
    if (m_stop == Stop::None && m_cancel && m_cancel->load(std::memory_order_relaxed))
        m_stop = Stop::Cancelled;
    else if (m_stop == Stop::None && threadTime() - m_documentStart > m_timePerDocument)
        m_stop = Stop::DocumentTime;
    return m_stop;
}

bool PdfWorkBudget::shouldAbort(void *budget)
{
    // Inverts spend, since the parser aborts when this returns true.
    return !static_cast<PdfWorkBudget *>(budget)->spend();
}

} // namespace tallymere
