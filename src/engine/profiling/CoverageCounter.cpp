/*
 * Turns the counts gathered by add into CoverageStats. Levels come out ascending, and the words of
 * each level are ordered by their UTF-8 bytes, the way the store's queries order them.
 */
#include "profiling/CoverageCounter.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace tallymere
{

CoverageStats CoverageCounter::stats() const
{
    CoverageStats stats;
    // No tokens gives empty stats, which also keeps the division below from running with a zero
    // total.
    if (m_total == 0)
        return stats;
    std::vector<qint64> levels;
    levels.reserve(m_words.size());
    for (auto it = m_words.cbegin(); it != m_words.cend(); ++it)
        levels.push_back(it.key());
    std::sort(levels.begin(), levels.end());

    const double tokens = static_cast<double>(m_total);
    const QString levelKey = QStringLiteral("level");
    const QString tokenKey = QStringLiteral("token");
    const QString countKey = QStringLiteral("token_count");
    for (const qint64 level : levels) {
        const QHash<QByteArray, qint64> &words = m_words.value(level);
        std::vector<std::pair<QByteArray, qint64>> sorted;
        sorted.reserve(words.size());
        qint64 count = 0;
        for (auto it = words.cbegin(); it != words.cend(); ++it) {
            sorted.emplace_back(it.key(), it.value());
            count += it.value();
        }
        // Each level's share of all tokens: with 200 tokens in all and 150 at level 1, level 1
        // gets 75.0.
        stats.coverage.insert(static_cast<int>(level), static_cast<double>(count) / tokens * 100.0);
        // The store orders texts by their bytes, shorter first on a common start.
        std::sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) {
            // memcmp over the bytes the two words share decides the order. On a tie the shorter
            // word goes first, so "ab" sorts before "abc".
            const int common = static_cast<int>(std::min(a.first.size(), b.first.size()));
            const int order = std::memcmp(a.first.constData(), b.first.constData(), static_cast<size_t>(common));
            return order != 0 ? order < 0 : a.first.size() < b.first.size();
        });
        for (const auto &[word, n] : sorted) {
            Row row;
            row.insert(levelKey, QVariant(level));
            // Each word is decoded from UTF-8 only here, after the byte order has been settled.
            row.insert(tokenKey, QVariant(QString::fromUtf8(word)));
            row.insert(countKey, QVariant(n));
            stats.rows.append(std::move(row));
        }
    }
    return stats;
}

} // namespace tallymere
