#pragma once

#include <QtGlobal>

#include <atomic>
#include <functional>

namespace tallymere
{

// How a caller follows a document's reading and stops it, for a reading run
// off the interface thread. Both members are optional.
struct DocumentReadControl {
    // Set to true, from any thread, to stop the reading: it ends at its next
    // check (at least once per page of a PDF, and often while a page is
    // interpreted) with an empty text and DocumentContent::cancelled set.
    const std::atomic<bool> *cancel = nullptr;
    // Called on the reading's thread after each page of a PDF, with the pages
    // done and the pages in all. Other documents are read in one step.
    std::function<void(int done, int total)> progress;

    bool cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }
};

} // namespace tallymere
