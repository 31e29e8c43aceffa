/*
 * Reads and tags target texts on a pool of threads for one consumer, which takes them by index in
 * increasing order. A worker claims the next index under m_mutex only while it is less than
 * m_taken plus m_window. It prepares the text outside the lock, files it in m_ready and wakes
 * m_changed. take() waits on the same condition for its index, removes it and wakes the workers so
 * they can move ahead. stop() sets m_stopping and ends any running tagger, and the destructor
 * calls it before joining every thread.
 */
#include "statistics/TextPreparationPool.h"

#include "text/Tokenizer.h"

#include <algorithm>
#include <exception>
#include <system_error>

namespace tallymere
{

// The window is twice the thread count, and jobs below 1 count as 1: with 4 jobs, at most 8 texts
// are started beyond the last one taken.
TextPreparationPool::TextPreparationPool(
    const QStringList &paths, const QString &tokenDefinition, std::shared_ptr<const TaggingTables> tables, int jobs)
    : m_paths(paths)
    , m_tokenDefinition(tokenDefinition)
    , m_window(2 * qsizetype(std::max(jobs, 1)))
    , m_tables(std::move(tables))
    , m_tagging(static_cast<size_t>(std::max(jobs, 1)), nullptr)
{
    // m_tagging is sized before any thread starts and never resized, so each thread's slot address
    // stays valid for its whole run.
    for (size_t worker = 0; worker < m_tagging.size(); ++worker) {
        try {
            m_workers.emplace_back([this, worker] {
                // The tokenizer is compiled on the worker's own thread; when the definition fails,
                // the worker gets null and its texts are only read.
                const Result<Tokenizer> tokenizer = Tokenizer::create(m_tokenDefinition);
                work(tokenizer.ok() ? &tokenizer.value() : nullptr, &m_tagging[worker]);
            });
        } catch (const std::system_error &) {
            // No more threads to be had: those started do the work, or take()
            // reads the texts itself.
            break;
        }
    }
}

TextPreparationPool::~TextPreparationPool()
{
    stop();
    for (std::thread &worker : m_workers)
        worker.join();
}

void TextPreparationPool::stop()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        // The slots are set and cleared under this same mutex in prepare(), so a non-null slot
        // here points at a tagger still alive.
        for (RowTagger *tagger : m_tagging) {
            if (tagger)
                tagger->stop();
        }
    }
    m_changed.notify_all();
}

void TextPreparationPool::setTables(std::shared_ptr<const TaggingTables> tables)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_tables = std::move(tables);
}

void TextPreparationPool::work(const Tokenizer *tokenizer, RowTagger **slot)
{
    for (;;) {
        qsizetype index = 0;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // Example: with a window of 8 and m_taken at 3, indices up to 10 may be started; the
            // wait also ends on stop or when every index is claimed.
            m_changed.wait(lock,
                [this] { return m_stopping || m_nextToStart >= m_paths.size() || m_nextToStart < m_taken + m_window; });
            if (m_stopping || m_nextToStart >= m_paths.size())
                return;
            index = m_nextToStart++;
        }
        std::unique_ptr<PreparedText> prepared = prepare(index, tokenizer, slot);
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_ready.emplace(index, std::move(prepared));
        }
        m_changed.notify_all();
    }
}

std::unique_ptr<PreparedText> TextPreparationPool::prepare(
    qsizetype index, const Tokenizer *tokenizer, RowTagger **slot)
{
    auto prepared = std::make_unique<PreparedText>();
    try {
        prepared->content = get_content(m_paths.at(index));
        if (!prepared->content.error.isEmpty() || !tokenizer)
            return prepared;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            // The tables are read under the lock because setTables() may swap them; on stop, or
            // with no tables, the text stays untagged.
            if (m_stopping || !m_tables)
                return prepared;
            // The text keeps its own reference, so a later setTables() cannot free the tables its
            // tagger reads.
            prepared->tables = m_tables;
            prepared->tagger = std::make_unique<RowTagger>(*prepared->tables, prepared->content.text);
            if (slot)
                *slot = prepared->tagger.get();
        }
        // Tagging runs outside the lock, where stop() can end it through the slot.
        prepared->tagger->tag(*tokenizer);
        if (slot) {
            const std::lock_guard<std::mutex> lock(m_mutex);
            *slot = nullptr;
        }
    } catch (const std::exception &e) {
        // Out of memory, most likely: the text is reported, not the update ended.
        if (slot) {
            const std::lock_guard<std::mutex> lock(m_mutex);
            *slot = nullptr;
        }
        prepared->tagger.reset();
        prepared->tables.reset();
        // Any exception leaves the text with only an error, which is reported like an unreadable
        // text.
        prepared->content = DocumentContent { .text = {}, .error = QString::fromLocal8Bit(e.what()) };
    }
    return prepared;
}

std::unique_ptr<PreparedText> TextPreparationPool::take(qsizetype index)
{
    // With no thread started, the text is read on the caller's thread, untagged.
    if (m_workers.empty()) {
        m_taken = index + 1;
        return prepare(index, nullptr, nullptr);
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this, index] { return m_ready.contains(index); });
    const auto found = m_ready.find(index);
    std::unique_ptr<PreparedText> prepared = std::move(found->second);
    m_ready.erase(found);
    // m_taken moves forward before the notify, so waiting workers may start further indices.
    m_taken = index + 1;
    lock.unlock();
    m_changed.notify_all();
    return prepared;
}

} // namespace tallymere
