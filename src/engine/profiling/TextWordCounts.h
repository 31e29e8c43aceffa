#pragma once

#include "profiling/CoverageStats.h"
#include "profiling/CreateProfileTable.h"

#include <QHash>

namespace tallymere
{

// The word counts of one profiled text, kept in memory so that the figures of
// a selected word cost a look-up instead of a scan of the text's rows. The
// words are those of the text's coverage (lower-cased when the text was
// profiled without regard to case).
class TextWordCounts
{
public:
    TextWordCounts() = default;
    explicit TextWordCounts(const CoverageStats &coverage);

    // The text's token total, the word's count in it and its level (absent
    // when the word does not occur), as the store would give them.
    ItemStats stats(const QString &word) const;
    bool isEmpty() const { return m_words.isEmpty() && m_tokenTotal == 0; }

private:
    struct Entry {
        qint64 count = 0;
        int level = 0;
    };
    QHash<QString, Entry> m_words;
    qint64 m_tokenTotal = 0;
};

} // namespace tallymere
