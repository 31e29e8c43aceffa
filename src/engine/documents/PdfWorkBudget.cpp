#include "documents/PdfWorkBudget.h"

#include <ctime>

namespace tallymere
{

PdfWorkBudget::PdfWorkBudget(
    qint64 operationsPerPage, qint64 operationsPerDocument, std::chrono::milliseconds timePerPage)
    : m_operationsPerPage(operationsPerPage)
    , m_operationsPerDocument(operationsPerDocument)
    , m_timePerPage(timePerPage)
{
}

std::chrono::nanoseconds PdfWorkBudget::threadTime()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

void PdfWorkBudget::startPage()
{
    m_pageOperations = 0;
    m_pageStart = threadTime();
    if (m_stop == Stop::PageLimit || m_stop == Stop::PageTime)
        m_stop = Stop::None;
}

bool PdfWorkBudget::spend()
{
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
    else if (m_pageOperations % TimeCheckEvery == 0 && threadTime() - m_pageStart > m_timePerPage)
        m_stop = Stop::PageTime;
    return m_stop == Stop::None;
}

PdfWorkBudget::Stop PdfWorkBudget::stop()
{
    if (m_stop == Stop::None && m_cancel && m_cancel->load(std::memory_order_relaxed))
        m_stop = Stop::Cancelled;
    return m_stop;
}

bool PdfWorkBudget::shouldAbort(const QVariant &closure)
{
    return !static_cast<PdfWorkBudget *>(closure.value<void *>())->spend();
}

} // namespace tallymere
