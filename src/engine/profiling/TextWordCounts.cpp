#include "profiling/TextWordCounts.h"

namespace tallymere
{

TextWordCounts::TextWordCounts(const CoverageStats &coverage)
{
    m_words.reserve(coverage.rows.size());
    for (const Row &row : coverage.rows) {
        const QString word = row.value(QStringLiteral("token")).toString();
        const qint64 count = row.value(QStringLiteral("token_count")).toLongLong();
        const int level = row.value(QStringLiteral("level")).toInt();
        m_tokenTotal += count;
        // Rows come by level: a word found at two levels keeps its first,
        // and its count is that of all its occurrences.
        auto found = m_words.find(word);
        if (found == m_words.end())
            m_words.insert(word, { count, level });
        else
            found->count += count;
    }
}

ItemStats TextWordCounts::stats(const QString &word) const
{
    ItemStats stats;
    stats.token_total = m_tokenTotal;
    const auto found = m_words.constFind(word);
    if (found != m_words.constEnd()) {
        stats.word_count = found->count;
        stats.level = found->level;
    }
    return stats;
}

} // namespace tallymere
