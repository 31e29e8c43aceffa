#include "documents/PdfWorkBudget.h"

namespace tallymere
{

PdfWorkBudget::PdfWorkBudget(qint64 operationsPerPage, qint64 operationsPerDocument)
    : m_operationsPerPage(operationsPerPage)
    , m_operationsPerDocument(operationsPerDocument)
{
}

void PdfWorkBudget::startPage()
{
    m_pageOperations = 0;
    if (m_stop == Stop::PageLimit)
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
