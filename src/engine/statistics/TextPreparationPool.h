#pragma once

#include "documents/DocumentReader.h"
#include "profiling/RowTagger.h"

#include <QString>
#include <QStringList>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tallymere
{

class Tokenizer;

// A target text read, and tagged where it could be, ahead of its storing.
// The tagger points into the content and the tables: the whole is kept where
// it was made (behind a pointer) and never moved.
struct PreparedText {
    DocumentContent content;
    // The tables the text was tagged with; null when it was not tagged (it
    // could not be read, the tables cannot tag in memory, the definition
    // does not compile).
    std::shared_ptr<const TaggingTables> tables;
    std::unique_ptr<RowTagger> tagger;
};

// Reads and tags the target texts of one statistics update on a pool of
// threads, ahead of the one thread that stores them in order: everything a
// text needs that does not touch the store. Each thread has a tokenizer of its
// own; the tagging tables are shared, read only. At most twice as many texts
// as threads are in flight beyond the last one taken, so that memory stays
// bounded whatever the number of texts.
class TextPreparationPool
{
public:
    // Starts jobs threads (at least 1) over the paths; tables is what the
    // texts are tagged with until setTables() (null: read only).
    TextPreparationPool(const QStringList &paths, const QString &tokenDefinition,
        std::shared_ptr<const TaggingTables> tables, int jobs);
    // Stops what is in flight and waits for the threads.
    ~TextPreparationPool();
    TextPreparationPool(const TextPreparationPool &) = delete;
    TextPreparationPool &operator=(const TextPreparationPool &) = delete;

    // The text at index, once it is prepared. Each index is taken once, in
    // increasing order.
    std::unique_ptr<PreparedText> take(qsizetype index);
    // The tables the texts not yet started are tagged with.
    void setTables(std::shared_ptr<const TaggingTables> tables);

private:
    // A thread's loop, with its own tokenizer (null when the definition does
    // not compile) and its slot in m_tagging.
    void work(const Tokenizer *tokenizer, RowTagger **slot);
    // Reads the text at index and tags it with the tokenizer, when given;
    // slot, when given, is where the tagger is made known to stop().
    std::unique_ptr<PreparedText> prepare(qsizetype index, const Tokenizer *tokenizer, RowTagger **slot);
    void stop();

    const QStringList m_paths;
    const QString m_tokenDefinition;
    const qsizetype m_window;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::shared_ptr<const TaggingTables> m_tables;
    qsizetype m_nextToStart = 0;
    qsizetype m_taken = 0;
    bool m_stopping = false;
    std::map<qsizetype, std::unique_ptr<PreparedText>> m_ready;
    // The tagger each thread is running, so that stopping ends it early.
    std::vector<RowTagger *> m_tagging;
    std::vector<std::thread> m_workers;
};

} // namespace tallymere
