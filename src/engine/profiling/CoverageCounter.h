#pragma once

#include "profiling/CoverageStats.h"

#include <QByteArray>
#include <QHash>

namespace tallymere
{

// The coverage of one text counted from its rows as they are stored, so that
// the coverage of a text just profiled needs no second pass over the store.
// Gives what the coverage queries over the stored rows give (see
// CreateProfileTable::get_coverage_stats): the word forms grouped and ordered
// as the store groups and orders the stored UTF-8 (byte by byte), the level
// shares as count / token total * 100.
class CoverageCounter
{
public:
    explicit CoverageCounter(bool ignoreCase)
        : m_ignoreCase(ignoreCase)
    {
    }

    bool ignoreCase() const { return m_ignoreCase; }

    // Counts count stored tokens (rows after offset 0) of one form at its level; word is its
    // token_lc or its token, as stored, after ignoreCase().
    void add(qint64 level, const QByteArray &word, qint64 count = 1)
    {
        if (level != m_lastLevel || !m_lastWords) {
            m_lastWords = &m_words[level];
            m_lastLevel = level;
        }
        (*m_lastWords)[word] += count;
        m_total += count;
    }

    CoverageStats stats() const;

private:
    bool m_ignoreCase;
    QHash<qint64, QHash<QByteArray, qint64>> m_words;
    QHash<QByteArray, qint64> *m_lastWords = nullptr;
    qint64 m_lastLevel = 0;
    qint64 m_total = 0;
};

} // namespace tallymere
